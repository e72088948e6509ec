/*
 * Feeds field codes and values to ValidoCampo and checks its verdict, the message it hands back
 * and the rows it leaves in tblErrores. Mode 1 is data entry and mode 2 the import; the import is
 * stricter in several fields and also stores its failures. The remaining tests exercise the
 * writing and emptying of that table directly, including when it does not exist. The fixture has
 * to set the regional locale and empty the table first, since amounts and upper-casing follow the
 * locale and whole tables are compared.
 */
#include "rules/mdlValidaciones.h"
#include "rules/tblErrores.h"

#include "data/Connections.h"
#include "platform/Clock.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace sorteval;

namespace {

// One call of ValidoCampo and its outcome. The position in the list serves as the record number,
// so cases can be added anywhere without renumbering.
struct Caso {
    int codigo;
    // In the name, street, postal code and locality cases a value made only of signs, such as ***,
    // counts as not filled in.
    QString valor;
    // The mode changes the verdict. CUIT 20123456780 passes in mode 1 and fails in mode 2, and so
    // does game 999. For the amount, mode 1 reads 12,50 with the regional separator, while mode 2
    // takes digits alone: 00000000150 passes and 1234,50 does not.
    QString modo;
    // Matters to codes 11, 12 and 13. With 00 a locality or a partido must not be given; with 01
    // the locality is required but the partido may be empty.
    QString provincia;
    bool valido;
    QString mensaje; // empty when valid
};

// Expected messages are put together from a field name and one of the endings below. These
// constants must stay above Casos, which copies them while it is being built: within a file, such
// objects are initialized in the order they are defined.
const QString Cuit = QStringLiteral("El campo CUIT AGENTE DE LOTERIA");
const QString Nombre =
    QStringLiteral("El campo APELLIDO Y NOMBRE o DENOMINACION DEL AGENTE DE LOTERIA");
// This name and the next end in a blank and the endings begin with one, so their messages carry
// two blanks in a row. Trimming either would break the comparisons.
const QString Calle = QStringLiteral("El campo CALLE ");
const QString Puerta = QStringLiteral("El campo NUMERO DE PUERTA ");
const QString Postal = QStringLiteral("El campo CODIGO POSTAL");
const QString Localidad = QStringLiteral("El campo LOCALIDAD");
const QString Partido = QStringLiteral("El campo PARTIDO O DEPARTAMENTO");
const QString Provincia = QStringLiteral("El campo CODIGO DE PROVINCIA");
const QString Mes = QStringLiteral("El campo MES DE PAGO DE COMISIONES");
const QString Juego = QStringLiteral("El campo CODIGO DE JUEGO");
const QString Importe = QStringLiteral("El campo IMPORTE TOTAL DE COMISIONES");

const QString Numeros = QStringLiteral(" debe ser completado únicamente con números");
// Used for a CUIT of zeros. An amount of zero has a wording of its own, IgualCero, and the two
// cannot be swapped.
const QString Cero = QStringLiteral(" no puede ser cero (0)");
const QString Invalido = QStringLiteral(" es inválido");
// Expected for 30712345671 in both modes, although its check digit is right: the comparison with
// the Informante is a rule apart.
const QString Informante = QStringLiteral(" debe ser diferente a la CUIT del Informante");
const QString Informado = QStringLiteral(" debe ser informado");
const QString NoInformado = QStringLiteral(" no debe ser informado para la provincia indicada");
const QString NoExiste = QStringLiteral(" no existe");
const QString IgualCero = QStringLiteral(" no puede ser igual a cero (0)");
// A whole message and not an ending: no field name goes in front of it.
const QString PostalErroneo = QStringLiteral("El Código Postal es erróneo");

const QString M1 = QStringLiteral("1");
const QString M2 = QStringLiteral("2");
// Stands for an empty mode, a missing province and the absent message of a valid case.
const QString Vacio;

// The demo reference tables: province 00 has the letter C, 01 the letter B, 15 is missing;
// games 1, 5, 7 and 12 exist, 9 and 999 do not; tabcuit accepts 20111111113.
const std::vector<Caso> Casos = {
    {2, "", M1, Vacio, false, Cuit + Numeros},
    {2, "20-12345678-6", M1, Vacio, false, Cuit + Numeros},
    {2, "2012345678A", M2, Vacio, false, Cuit + Numeros},
    {2, "0", M1, Vacio, false, Cuit + Cero},
    {2, "00000000000", M2, Vacio, false, Cuit + Cero},
    {2, "00000000000", M1, Vacio, false, Cuit + Cero},
    {2, "20000000001", M1, Vacio, false, Cuit + Invalido},
    {2, "20123456780", M1, Vacio, true, Vacio},
    {2, "20123456780", Vacio, Vacio, true, Vacio},
    {2, "20123456780", M2, Vacio, false, Cuit + Invalido},
    {2, "2012345", M1, Vacio, true, Vacio},
    {2, "2012345", M2, Vacio, false, Cuit + Invalido},
    {2, "50123456782", M1, Vacio, true, Vacio},
    {2, "50123456782", M2, Vacio, false, Cuit + Invalido},
    {2, "20111111113", M2, Vacio, true, Vacio},
    {2, "20123456780", " 2", Vacio, false, Cuit + Invalido},
    {2, "30712345671", M1, Vacio, false, Cuit + Informante},
    {2, "30712345671", M2, Vacio, false, Cuit + Informante},
    {3, "***", M1, Vacio, false, Nombre + Informado},
    {3, "  ", M2, Vacio, false, Nombre + Informado},
    {3, "Peña", M1, Vacio, true, Vacio},
    {4, "", M2, Vacio, false, Calle + Informado},
    {4, "¿?", M1, Vacio, false, Calle + Informado},
    {5, "", M2, Vacio, false, Puerta + Informado},
    {5, "S/N", M1, Vacio, true, Vacio},
    {6, "", M2, Vacio, true, Vacio},
    {7, "***", M1, Vacio, true, Vacio},
    {99, "", M2, Vacio, true, Vacio},
    {11, "", M1, "01", false, Postal + Informado},
    {11, "#$%", M2, "01", false, Postal + Informado},
    {11, "1425", M1, "00", true, Vacio},
    {11, "1600", M2, "00", false, PostalErroneo},
    {11, "b1636xyz", M2, "01", true, Vacio},
    {11, "X1636XYZ", M1, "01", false, PostalErroneo},
    {12, "", M1, "01", false, Localidad + Informado},
    {12, "***", M2, "01", false, Localidad + Informado},
    {12, "Lanús", M1, "01", true, Vacio},
    {12, "Palermo", M2, "00", false, Localidad + NoInformado},
    {12, "***", M1, "00", true, Vacio},
    {12, "", M1, Vacio, true, Vacio},
    {13, "Lanús", M1, "00", false, Partido + NoInformado},
    {13, "", M2, "00", true, Vacio},
    {13, "", M1, "01", true, Vacio},
    {13, "Lanús", M2, Vacio, true, Vacio},
    {14, "  ", M1, Vacio, false, Provincia + Informado},
    {14, "", M2, Vacio, false, Provincia + Informado},
    {14, "***", M1, Vacio, true, Vacio},
    {14, "15", M1, Vacio, true, Vacio},
    {14, "15", M2, Vacio, false, Provincia + NoExiste},
    {14, "AB", M2, Vacio, false, Provincia + NoExiste},
    {14, "+1", M2, Vacio, false, Provincia + NoExiste},
    {14, "00", M2, Vacio, true, Vacio},
    {14, "24", M2, Vacio, true, Vacio},
    {15, "", M1, Vacio, false, Mes + Numeros},
    {15, "1a", M2, Vacio, false, Mes + Numeros},
    {15, "00", M1, Vacio, false, Mes + Informado},
    {15, "0", M1, Vacio, false, Mes + Invalido},
    {15, "13", M2, Vacio, false, Mes + Invalido},
    {15, "13", M1, Vacio, false, Mes + Invalido},
    {15, "99", M1, Vacio, false, Mes + Invalido},
    {15, "7", M1, Vacio, true, Vacio},
    {15, "07", M2, Vacio, true, Vacio},
    {15, "12", M1, Vacio, true, Vacio},
    {17, "", M1, Vacio, false, Juego + Numeros},
    {17, "5 -", M1, Vacio, false, Juego + Numeros},
    {17, "999", M1, Vacio, true, Vacio},
    {17, "999", M2, Vacio, false, Juego + NoExiste},
    {17, "9", M2, Vacio, false, Juego + NoExiste},
    {17, "005", M2, Vacio, true, Vacio},
    {17, "12", M2, Vacio, true, Vacio},
    {18, "000000", M2, Vacio, false, Importe + IgualCero},
    {18, "1234,50", M2, Vacio, false, Importe + Numeros},
    {18, "", M2, Vacio, false, Importe + Numeros},
    {18, "00000000150", M2, Vacio, true, Vacio},
    {18, "NaN", M2, Vacio, false, Importe + Numeros},
    {18, "", M1, Vacio, false, Importe + Informado},
    {18, "   ", M1, Vacio, false, Importe + Informado},
    {18, "0,00", M1, Vacio, false, Importe + IgualCero},
    {18, "12,50", M1, Vacio, true, Vacio},
    {18, "1.234,56", M1, Vacio, true, Vacio},
    {18, "doce", M1, Vacio, false, Importe + Invalido},
    {18, "nan", M1, Vacio, false, Importe + Invalido},
    {18, "-Inf", M1, Vacio, false, Importe + Invalido},
    {18, "0x1A", M1, Vacio, false, Importe + Invalido},
};

// Returns the table as pairs of record number and text. No order is asked for in the query, so the
// comparisons rely on the rows coming back as they were written.
std::vector<std::pair<double, QString>> filasDeErrores() {
    std::vector<std::pair<double, QString>> filas;
    Query q = LocalDatabase().query(QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores"));
    while (q.next())
        filas.emplace_back(q.value(0).toDouble(), q.value(1).toString());
    return filas;
}

class ValidoCampoTest : public ::testing::Test {
protected:
    // The fixture's members are built before SetUp runs, so the database already exists when the
    // error table is emptied.
    void SetUp() override {
        // The amount cases need the decimal comma and the thousands point: 1.234,56 has to be
        // readable in mode 1.
        installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        emptyErrorTable();
    }
    void TearDown() override { resetRegionalLocale(); }

    test::TestInstallation installation;
    test::RecordingInteraction interaction;
};

} // namespace

// Each case runs with its position as the record number; the mode-2 failures, and only they,
// leave their upper-cased message in tblErrores under that number.
TEST_F(ValidoCampoTest, AppliesTheRulesOfEachFieldAndRecordsImportFailures) {
    std::vector<std::pair<double, QString>> esperadas;
    for (std::size_t i = 0; i < Casos.size(); ++i) {
        const Caso& caso = Casos[i];
        // Records count from 1, so a stored row with number 1 belongs to the first case.
        const double registro = double(i + 1);
        // A known text goes in, so a valid field can be seen to leave it untouched and a failed
        // one to replace it.
        QString mensaje = QStringLiteral("previo");
        // A copy, because ValidoCampo writes to the mode when it comes in empty, and the case
        // itself is constant.
        QString modo = caso.modo;
        const bool valido =
            ValidoCampo(caso.codigo, caso.valor, mensaje, registro, modo, caso.provincia);
        // The three texts are filled in by a single call, so a per cent sign inside a value, as in
        // #$%, cannot be taken for a place marker.
        SCOPED_TRACE(QStringLiteral("code %1, value '%2', mode '%3', province '%4'")
                         .arg(caso.codigo)
                         .arg(caso.valor, caso.modo, caso.provincia)
                         .toStdString());
        EXPECT_EQ(valido, caso.valido);
        EXPECT_EQ(mensaje.toStdString(),
                  (caso.valido ? QStringLiteral("previo") : caso.mensaje).toStdString());
        // The mode is compared without its blanks, as one case passes it as \" 2\" and must still
        // leave a row.
        if (!caso.valido && caso.modo.trimmed() == M2)
            esperadas.emplace_back(registro, regionalLocale().toUpper(caso.mensaje));
    }
    // Comparing the whole table also catches rows that entry-mode failures or valid fields should
    // not have left.
    EXPECT_EQ(filasDeErrores(), esperadas);
    EXPECT_TRUE(interaction.boxes().isEmpty());
}

TEST_F(ValidoCampoTest, StoresImportFailuresInUpperCaseWithAccentsAndBothBlanks) {
    QString mensaje;
    // The three failures differ in how the message is made up: a field name with a double blank, a
    // text that stands alone, and an accented ending. Accented letters must be upper-cased too,
    // not dropped.
    EXPECT_FALSE(ValidoCampo(4, QStringLiteral("***"), mensaje, 17, M2));
    EXPECT_FALSE(ValidoCampo(11, QStringLiteral("1600"), mensaje, 18, M2, QStringLiteral("00")));
    EXPECT_FALSE(ValidoCampo(15, QStringLiteral("13"), mensaje, 19, M2));
    const std::vector<std::pair<double, QString>> esperadas = {
        {17, QStringLiteral("EL CAMPO CALLE  DEBE SER INFORMADO")},
        {18, QStringLiteral("EL CÓDIGO POSTAL ES ERRÓNEO")},
        {19, QStringLiteral("EL CAMPO MES DE PAGO DE COMISIONES ES INVÁLIDO")},
    };
    EXPECT_EQ(filasDeErrores(), esperadas);
}

TEST_F(ValidoCampoTest, AnEmptyModeBecomesTheEntryMode) {
    QString mensaje;
    QString modo;
    // The letter fails the digits rule whatever the mode, so the call is sure to go through a
    // failure, and the mode must have been settled by then for no row to be stored.
    EXPECT_FALSE(ValidoCampo(17, QStringLiteral("x"), mensaje, 0, modo));
    EXPECT_EQ(modo, M1);
    EXPECT_TRUE(filasDeErrores().empty());
}

// A reference table that cannot be read must not let an import line through unchecked.
TEST_F(ValidoCampoTest, AnUnreadableReferenceTableFailsTheFieldAndSaysWhy) {
    // Game 5 is a valid one in the cases above, so the refusal below can only come from the
    // missing table.
    TablesDatabase().execute(QStringLiteral("DROP TABLE TblJuegos"));
    QString mensaje;
    EXPECT_FALSE(ValidoCampo(17, QStringLiteral("5"), mensaje, 4, M2));
    // An ASSERT, since last() is of use only when a box was recorded.
    ASSERT_EQ(interaction.boxes().size(), 1);
    EXPECT_EQ(interaction.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(interaction.last().text.endsWith(QStringLiteral(" (3.078)")))
        << interaction.last().text.toStdString();
    // The caller receives the same text that the user was shown.
    EXPECT_EQ(mensaje, interaction.last().text);
    const auto filas = filasDeErrores();
    ASSERT_EQ(filas.size(), 1u);
    // Ties the stored row to the record number passed in; its text is not compared here.
    EXPECT_EQ(filas[0].first, 4);
}

// One row at a time, or many through ErrorRows: the same rows.
TEST_F(ValidoCampoTest, GraboErrorKeepsTheTextAsGivenAndCreatesAMissingTable) {
    // The quote, the semicolon and the SQL words must be stored as plain text. The second text
    // goes in with 300 characters and is expected back with 255. The record numbers are out of
    // order on purpose of the check: rows must come back as written, not sorted.
    const std::vector<std::pair<double, QString>> esperadas = {
        {3, QStringLiteral("D'ALESSANDRO; DROP TABLE Obligados")},
        {0, QString(255, u'x')},
        {9, QStringLiteral("OTRA")},
    };
    for (const bool juntas : {false, true}) {
        // Dropping the table makes the first write create it, and it also clears the rows of the
        // previous pass.
        LocalDatabase().execute(QStringLiteral("DROP TABLE tblErrores"));
        // Filled in only for the pass that writes many rows, and after the drop, so that ErrorRows
        // too starts without a table.
        std::optional<ErrorRows> filas;
        if (juntas)
            filas.emplace();
        const auto grabo = [&](double registro, const QString& descripcion) {
            juntas ? filas->add(registro, descripcion) : GraboError(registro, descripcion);
        };
        grabo(3, QStringLiteral("D'ALESSANDRO; DROP TABLE Obligados"));
        grabo(0, QString(300, u'x'));
        grabo(9, QStringLiteral("OTRA"));
        // filas is still alive at this point, so rows added through it must be readable before it
        // is destroyed.
        EXPECT_EQ(filasDeErrores(), esperadas) << juntas;
        // Would fail if the text of the first row had been run as a statement.
        EXPECT_TRUE(LocalDatabase().tableExists(QStringLiteral("Obligados")));
        EXPECT_TRUE(interaction.boxes().isEmpty());
    }
}

TEST_F(ValidoCampoTest, VacioErroresCreatesAMissingTableEmpty) {
    // Leaves a row behind, so that emptying has something to remove.
    GraboError(1, QStringLiteral("viejo"));
    emptyErrorTable();
    EXPECT_TRUE(filasDeErrores().empty());
    // The second half takes the other path: with no table to empty, the same call has to create
    // one.
    LocalDatabase().execute(QStringLiteral("DROP TABLE tblErrores"));
    emptyErrorTable();
    EXPECT_TRUE(LocalDatabase().tableExists(QStringLiteral("tblErrores")));
    EXPECT_TRUE(filasDeErrores().empty());
}
