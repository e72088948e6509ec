/*
 * Pins the text form of a report formula, a name, an equals sign and one quoted literal, in both
 * directions. The first test feeds hand-written texts to readFormula; the second passes values
 * through formulaText and back, so the quote doubling of one must be undone by the other.
 */
#include "reports/ReportCodes.h"
#include "reports/ReportFormulas.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace sorteval;

TEST(readFormula, NameEqualsAndOneQuotedLiteral) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        int error;
    };
    // The error tells how far reading got: without a single-word name followed by an equals sign
    // it is FormulaDesconocida, after that a bad literal is FormulaMalEscrita. In 'a''' the middle
    // pair is one quote, giving a', and the trailing blanks are allowed.
    const Case cases[] = {
        {"TituloReporte='Detalle'", "TituloReporte", "Detalle", 0},
        {"NombreSistema = 'Sorteval '", "NombreSistema", "Sorteval ", 0},
        {"Domicilio='O''Higgins 12'", "Domicilio", "O'Higgins 12", 0},
        {"Vacio=''", "Vacio", "", 0},
        {"Final='a'''  ", "Final", "a'", 0},
        {"TituloReporte='sin cierre", "TituloReporte", "", ReportCode::FormulaMalEscrita},
        {"TituloReporte='corta' y sigue", "TituloReporte", "", ReportCode::FormulaMalEscrita},
        {"TituloReporte 'sin igual'", "", "", ReportCode::FormulaDesconocida},
        {"TituloReporte=sin comillas", "TituloReporte", "", ReportCode::FormulaMalEscrita},
        {"Dos palabras='x'", "", "", ReportCode::FormulaDesconocida},
        {"='x'", "", "", ReportCode::FormulaDesconocida},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedFormula read = readFormula(QString::fromUtf8(c.text));
        EXPECT_EQ(read.error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(read.name, QString::fromUtf8(c.name));
            EXPECT_EQ(read.value, QString::fromUtf8(c.value));
        }
    }
}

TEST(readFormula, AnyValueWrittenAsALiteralReadsBackWhole) {
    for (const char* value : {"L'Aquila", "''", "'", "a '' b", "Ñandú 100%", ""}) {
        SCOPED_TRACE(value);
        const ParsedFormula read =
            readFormula(formulaText(QStringLiteral("Nombre"), QString::fromUtf8(value)));
        EXPECT_EQ(read.error, 0);
        EXPECT_EQ(read.value, QString::fromUtf8(value));
    }
    // The exact text is checked too, since a round trip alone would pass with any escaping both
    // functions shared.
    EXPECT_EQ(formulaText(QStringLiteral("A"), QStringLiteral("O'Brien")),
              QStringLiteral("A='O''Brien'"));
}
