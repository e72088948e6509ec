#pragma once

#include <QString>

namespace sorteval {

// A value as a report formula's literal: between single quotes, an inner quote doubled so that
// it does not end the literal.
QString formulaLiteral(const QString& value);
// "name='value'", the value quoted as above.
QString formulaText(const QString& name, const QString& value);

// One formula assignment as read back: a name, "=", one literal (blanks allowed around the
// equals sign and after the literal). error is the engine code of a text that is not one:
// 20510 for a missing or ill-formed name, 20515 for a missing "=" or a broken literal.
struct ParsedFormula {
    QString name;
    QString value;
    int error = 0;
};
ParsedFormula readFormula(const QString& text);

// Letters, digits and '_', not starting with a digit: the only names a report's SQL is built
// from.
bool isIdentifier(const QString& name);

} // namespace sorteval
