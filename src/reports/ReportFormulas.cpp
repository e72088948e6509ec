/*
 * Writes and reads formula assignments of the form name='value'. Both directions follow the same
 * quoting rule, so a value written by formulaText under a valid name comes back unchanged from
 * readFormula.
 */
#include "reports/ReportFormulas.h"

#include "reports/ReportCodes.h"

namespace sorteval {

// For example, d'oro becomes 'd''oro'.
QString formulaLiteral(const QString& value) {
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString formulaText(const QString& name, const QString& value) {
    return name + u'=' + formulaLiteral(value);
}

bool isIdentifier(const QString& name) {
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (QChar c : name) {
        // isLetterOrNumber also accepts accented letters and other scripts, so the ASCII test is
        // what refuses a name such as año.
        const bool ascii = c.unicode() < 128;
        if (!ascii || !(c.isLetterOrNumber() || c == u'_'))
            return false;
    }
    return true;
}

namespace {

qsizetype skipBlanks(const QString& text, qsizetype at) {
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// The literal starting at the quote at `at`; -1 in end when it is never closed.
qsizetype readLiteral(const QString& text, qsizetype at, QString& value) {
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] != u'\'') {
            value += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'\'') {
            // Two quotes in a row stand for one; the extra step skips the second, which would
            // otherwise end the literal.
            value += u'\'';
            ++i;
        } else {
            return i + 1;
        }
    }
    return -1;
}

} // namespace

ParsedFormula readFormula(const QString& text) {
    ParsedFormula read;
    const qsizetype equals = text.indexOf(u'=');
    // Without "=" the whole text is tested as a name, so 2x gives 20510 but Titulo gives 20515.
    read.name = (equals < 0 ? text : text.left(equals)).trimmed();
    if (!isIdentifier(read.name)) {
        read.error = ReportCode::FormulaDesconocida;
        return read;
    }
    qsizetype at = equals < 0 ? -1 : skipBlanks(text, equals + 1);
    if (at < 0 || at >= text.size() || text[at] != u'\'') {
        read.error = ReportCode::FormulaMalEscrita;
        return read;
    }
    at = readLiteral(text, at, read.value);
    // The -1 must be tested first, since skipBlanks would use it as an index.
    if (at < 0 || skipBlanks(text, at) != text.size())
        read.error = ReportCode::FormulaMalEscrita;
    return read;
}

} // namespace sorteval
