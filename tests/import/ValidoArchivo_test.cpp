/*
 * Checks the whole path of an import file, from its bytes to the rows of tblErrores or of the
 * period tables. Rules on single lines come first and write rows with the line's number; the
 * stages over the whole file write rows with number 0 and report when the lines have no errors.
 * Further tests cover the limit on errors, the encodings, files or databases that cannot be used,
 * and the progress notices. Many cases run in one fixture, so each check must replace the error
 * rows of the one before it, unless it is stopped before it begins.
 */
#include "ImportacionTest.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "import/ImportLayout.h"
#include "import/ValidoArchivo.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "rules/RecordKind.h"
#include "support/PeriodoDePrueba.h"

#include <QDir>

using namespace sorteval;
using test::archivo;
using test::comision;
using test::sujeto;

namespace {

const QString Disenio =
    QStringLiteral("EL DISEÑO DEL ARCHIVO NO SE CORRESPONDE CON EL DISEÑO DE REGISTRO ESTABLECIDO");
const QString Formato = QStringLiteral("El Archivo seleccionado tiene formato inválido.");

class ValidoArchivoTest : public test::ImportacionTest {};

// Pads with blanks up to the width and leaves a longer text whole, so an expected value that is
// too long shows up as a mismatch.
QString pad(const char* texto, int ancho) {
    return QString::fromUtf8(texto).leftJustified(ancho);
}

struct CasoLinea {
    const char* caso;
    QString linea;
    QStringList errores; // every row of the line, in the order the checks write them
};

TEST_F(ValidoArchivoTest, EachSubjectsRuleWritesItsRowWithTheLineNumber) {
    const QString cuit = QStringLiteral("EL CAMPO CUIT AGENTE DE LOTERIA");
    // Texts are compared exactly, so the double blank in "CALLE  DEBE" is part of the expected
    // row. A line one character short, 191 of 192, gets the layout error alone, since its fields
    // are not examined, while extra characters after position 192 are ignored. One line can give
    // several rows, in field order. An unknown province ends the postal code rule: "X" adds no row
    // of its own.
    const CasoLinea casos[] = {
        {"valid", sujeto(), {}},
        {"longer than the layout", sujeto() + QStringLiteral("ignored"), {}},
        {"one character short", sujeto().left(191), {Disenio}},
        {"empty", QString(), {Disenio}},
        {"letter in the CUIT and no street",
         sujeto({{1, "2050000005A"}, {3, ""}}),
         {cuit + " DEBE SER COMPLETADO ÚNICAMENTE CON NÚMEROS",
          "EL CAMPO CALLE  DEBE SER INFORMADO"}},
        {"wrong check digit", sujeto({{1, "20500000058"}}), {cuit + " ES INVÁLIDO"}},
        {"the informant",
         sujeto({{1, "30712345671"}}),
         {cuit + " DEBE SER DIFERENTE A LA CUIT DEL INFORMANTE"}},
        {"name of stars",
         sujeto({{2, "***"}}),
         {"EL CAMPO APELLIDO Y NOMBRE O DENOMINACION DEL AGENTE DE LOTERIA DEBE SER INFORMADO"}},
        {"no door number", sujeto({{4, ""}}), {"EL CAMPO NUMERO DE PUERTA  DEBE SER INFORMADO"}},
        {"postal code of another province",
         sujeto({{10, "B1900AAA"}}),
         {"EL CÓDIGO POSTAL ES ERRÓNEO"}},
        {"no postal code", sujeto({{10, ""}}), {"EL CAMPO CODIGO POSTAL DEBE SER INFORMADO"}},
        {"unknown province: postal code not examined",
         sujeto({{13, "15"}, {10, "X"}}),
         {"EL CAMPO CODIGO DE PROVINCIA NO EXISTE"}},
        {"no locality", sujeto({{11, ""}}), {"EL CAMPO LOCALIDAD DEBE SER INFORMADO"}},
        {"no district", sujeto({{12, ""}}), {}},
        {"capital with locality and district",
         sujeto({{13, "00"}, {10, "C1055AAB"}}),
         {"EL CAMPO LOCALIDAD NO DEBE SER INFORMADO PARA LA PROVINCIA INDICADA",
          "EL CAMPO PARTIDO O DEPARTAMENTO NO DEBE SER INFORMADO PARA LA PROVINCIA INDICADA"}},
        {"capital without them", sujeto({{13, "00"}, {10, "C1055AAB"}, {11, ""}, {12, ""}}), {}},
        {"accepted exception to the check digit", sujeto({{1, "20111111113"}}), {}},
    };
    for (const CasoLinea& c : casos) {
        // The case goes second, after a valid line of another agent, so its rows must carry number
        // 2 and the first line must add none. That agent is already in the period, which is why
        // the check runs in replace mode; appending would report it as a duplicate.
        const QStringList lineas{sujeto({{1, "20300000011"}}), c.linea};
        const ImportOutcome fin = controlo(RecordKind::Sujetos, archivo(lineas), true);
        QStringList esperados;
        for (const QString& error : c.errores)
            esperados << QStringLiteral("2 ") + error;
        EXPECT_EQ(errores(), esperados) << c.caso;
        EXPECT_EQ(fin, c.errores.isEmpty() ? ImportOutcome::Correcto : ImportOutcome::ConErrores)
            << c.caso;
        // Errors in the data go to the table and never open a box; boxes are for runs that cannot
        // go on.
        EXPECT_TRUE(m_boxes.boxes().isEmpty()) << c.caso;
    }
}

TEST_F(ValidoArchivoTest, EachCommissionsRuleWritesItsRowWithTheLineNumber) {
    // Short values are padded with blanks to the field's width, and the blank decides which rule
    // fails. Month "7" is cut as "7" and a blank, so it is not numeric rather than out of range.
    // In the last case the amount "0" fails as not numeric for the same reason, whereas eleven
    // zeros reach the rule against zero. Month "00" counts as not informed, and "13" as invalid.
    const CasoLinea casos[] = {
        {"valid", comision(), {}},
        {"one character short", comision().left(26), {Disenio}},
        {"month 00",
         comision({{2, "00"}}),
         {"EL CAMPO MES DE PAGO DE COMISIONES DEBE SER INFORMADO"}},
        {"month 13", comision({{2, "13"}}), {"EL CAMPO MES DE PAGO DE COMISIONES ES INVÁLIDO"}},
        {"month 7",
         comision({{2, "7"}}),
         {"EL CAMPO MES DE PAGO DE COMISIONES DEBE SER COMPLETADO ÚNICAMENTE CON NÚMEROS"}},
        {"unknown game", comision({{3, "999"}}), {"EL CAMPO CODIGO DE JUEGO NO EXISTE"}},
        {"amount of zeros",
         comision({{4, "00000000000"}}),
         {"EL CAMPO IMPORTE TOTAL DE COMISIONES NO PUEDE SER IGUAL A CERO (0)"}},
        {"amount with a comma",
         comision({{4, "0000001,50"}}),
         {"EL CAMPO IMPORTE TOTAL DE COMISIONES DEBE SER COMPLETADO ÚNICAMENTE CON NÚMEROS"}},
        {"every field wrong",
         comision({{1, "00000000000"}, {2, "00"}, {3, "X"}, {4, "0"}}),
         {"EL CAMPO CUIT AGENTE DE LOTERIA NO PUEDE SER CERO (0)",
          "EL CAMPO MES DE PAGO DE COMISIONES DEBE SER INFORMADO",
          "EL CAMPO CODIGO DE JUEGO DEBE SER COMPLETADO ÚNICAMENTE CON NÚMEROS",
          "EL CAMPO IMPORTE TOTAL DE COMISIONES DEBE SER COMPLETADO ÚNICAMENTE CON NÚMEROS"}},
    };
    for (const CasoLinea& c : casos) {
        // April keeps the first line's key apart from the default March key of the second, so the
        // valid case has no duplicate. Replace mode is needed because the fixture already stored
        // the March commission of this agent and game.
        const QStringList lineas{comision({{2, "04"}}), c.linea};
        const ImportOutcome fin = controlo(RecordKind::Comisiones, archivo(lineas, "\n"), true);
        QStringList esperados;
        for (const QString& error : c.errores)
            esperados << QStringLiteral("2 ") + error;
        EXPECT_EQ(errores(), esperados) << c.caso;
        EXPECT_EQ(fin, c.errores.isEmpty() ? ImportOutcome::Correcto : ImportOutcome::ConErrores)
            << c.caso;
    }
}

TEST_F(ValidoArchivoTest, StoresTheValuesAsCutFromTheCleanedLine) {
    // Each changed field shows a different treatment. The name loses its accents and goes to upper
    // case, the flat goes to upper case, and the province " 1" is stored as the number 1 despite
    // its leading blank. The postal code changes too, because it has to agree with the province.
    ASSERT_EQ(
        importo(RecordKind::Sujetos,
                archivo({sujeto({{2, "Muñoz y Cía"}, {6, "b"}, {13, " 1"}, {10, "B1900AAA"}})})),
        ImportOutcome::Correcto);
    // Texts keep the blanks that fill their field, so the expected values are padded to the
    // layout's widths. The district keeps its mixed case, unlike the locality next to it.
    const QStringList esperado{
        "20500000059", pad("MUNOZ Y CIA", 30), pad("SAN MARTIN", 30), pad("123", 6),
        pad("B", 5),   pad("ROSARIO", 30),     pad("Rosario", 50),    "1.0"};
    // The filter leaves out the two agents inserted by the fixture, which an appending import
    // keeps.
    EXPECT_EQ(test::FilasDe(QStringLiteral(
                  "SELECT Format(NumeroDocumento, '00000000000') || '|' || Denominacion || '|' || "
                  "Calle || '|' || NroPuerta || '|' || Dpto || '|' || Localidad || '|' || "
                  "Partido || '|' || Provincia FROM Obligados WHERE Denominacion <> 'PREVIO'")),
              QStringList{esperado.join(u'|')});

    // The agent is one of the fixture's, since a commission for an agent missing from the period
    // would be rejected. The default amount 00000000150 is in cents and is stored as 1.5.
    ASSERT_EQ(importo(RecordKind::Comisiones,
                      archivo({comision({{1, "20300000011"}, {2, "12"}, {3, "101"}})})),
              ImportOutcome::Correcto);
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT MesPago, CodigoJuego, Importe, Periodo FROM "
                                           "Comisiones WHERE NumeroDocumento = 20300000011")),
              QStringList{QStringLiteral("12 101 1.5 2024")});
}

TEST_F(ValidoArchivoTest, AFileWithOneBadLineStoresNothingAndListsThatLine) {
    const QStringList antes = test::ObligadosGrabados();
    // The bad line sits between two good ones, so the comparison below proves that neither the
    // line before it nor the one after it was stored. Its agent is also in the period already, but
    // in append mode that would be found by a stage over the whole file, and only the missing door
    // number is listed.
    const QByteArray bytes =
        archivo({sujeto({{1, "27400000021"}}), sujeto({{1, "20300000011"}, {4, ""}}), sujeto()});
    EXPECT_EQ(importo(RecordKind::Sujetos, bytes), ImportOutcome::ConErrores);
    EXPECT_EQ(errores(), QStringList{"2 EL CAMPO NUMERO DE PUERTA  DEBE SER INFORMADO"});
    EXPECT_EQ(test::ObligadosGrabados(), antes);
    EXPECT_TRUE(m_boxes.boxes().isEmpty()) << m_boxes.texts().join(u'\n').toStdString();
}

TEST_F(ValidoArchivoTest, SubjectsFileWideStagesInAppendAndReplaceMode) {
    // The two stages list their findings in different orders. Agents repeated in the file come in
    // ascending order, once each, whatever their place in it. Agents already in the period come in
    // the file's order: 20300000011 is told before 20123456786. When the first stage finds
    // something the second adds nothing, so an agent that fails both gives one row. In replace
    // mode the period's agents do not count, as they are about to be replaced.
    const struct {
        const char* caso;
        QStringList cuits;
        bool reemplaza;
        QStringList errores;
    } casos[] = {
        {"twice in the file",
         {"20500000059", "27400000021", "20500000059"},
         true,
         {"0 AGENTE DE LOTERIA DUPLICADO (CUIT) 20500000059"}},
        {"already informed, appending",
         {"27400000021", "20300000011", "20123456786"},
         false,
         {"0 AGENTE DE LOTERIA DUPLICADO (CUIT) 20300000011",
          "0 AGENTE DE LOTERIA DUPLICADO (CUIT) 20123456786"}},
        {"duplicates hide the period's",
         {"20300000011", "20300000011"},
         false,
         {"0 AGENTE DE LOTERIA DUPLICADO (CUIT) 20300000011"}},
        {"already informed, replacing", {"20300000011", "20123456786"}, true, {}},
        {"several twice, told in ascending order",
         {"27400000021", "20500000059", "20300000011", "27400000021", "20500000059", "20300000011"},
         true,
         {"0 AGENTE DE LOTERIA DUPLICADO (CUIT) 20300000011",
          "0 AGENTE DE LOTERIA DUPLICADO (CUIT) 20500000059",
          "0 AGENTE DE LOTERIA DUPLICADO (CUIT) 27400000021"}},
    };
    // The keys in memory, and every one of them in the scratch file.
    for (const qsizetype claves : {FileKeys::DefaultBudget, qsizetype(1)}) {
        for (const auto& c : casos) {
            QStringList lineas;
            for (const QString& cuit : c.cuits)
                lineas << sujeto({{1, cuit}});
            const ImportOutcome fin =
                controlo(RecordKind::Sujetos, archivo(lineas), c.reemplaza, claves);
            EXPECT_EQ(errores(), c.errores) << c.caso << ", " << claves;
            EXPECT_EQ(fin,
                      c.errores.isEmpty() ? ImportOutcome::Correcto : ImportOutcome::ConErrores)
                << c.caso << ", " << claves;
        }
    }
}

TEST_F(ValidoArchivoTest, CommissionsFileWideStagesInAppendAndReplaceMode) {
    const QString duplicado = QStringLiteral(
        "0 CODIGO DE JUEGO DUPLICADO (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): ");
    const QString informado = QStringLiteral("0 CODIGO DE JUEGO YA HA SIDO INFORMADO (CUIT AGENTE "
                                             "DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): ");
    const QString inexistente = QStringLiteral("0 CUIT AGENTE DE LOTERIAS INEXISTENTE: ");
    // A CUIT that passes the rules on a single line but is not among the period's agents, so only
    // the stage over the whole file can reject it.
    const QString desconocido = QStringLiteral("20500000059");
    // Three stages run in turn, and a finding in one hides the later ones: the unknown agent of
    // the first case is not reported because a key is repeated. The key is agent, month and game,
    // so the differing amount does not make the lines distinct. The text shows month "05" as
    // 05/05, through FormatoMes, and game "007" as 7. Repeated keys are sorted by agent, then
    // month, then game, so 7 comes before 101. An unknown agent is told once, however many lines
    // it has.
    const struct {
        const char* caso;
        QStringList lineas;
        bool reemplaza;
        QStringList errores;
    } casos[] = {
        {"same key twice, an unknown agent not looked at",
         {comision({{2, "05"}}), comision({{1, desconocido}}),
          comision({{2, "05"}, {4, "00000000009"}})},
         true,
         {duplicado + "20-12345678-6//05/05//7"}},
        {"the period's key, appending",
         {comision({{2, "05"}}), comision()},
         false,
         {informado + "20-12345678-6//03/03//7"}},
        {"the period's key, replacing", {comision({{2, "05"}}), comision()}, true, {}},
        {"unknown agent, appending",
         {comision({{1, desconocido}}), comision({{1, desconocido}, {2, "04"}})},
         false,
         {inexistente + "20-50000005-9"}},
        {"unknown agent, replacing",
         {comision({{1, desconocido}})},
         true,
         {inexistente + "20-50000005-9"}},
        {"other game, same month", {comision({{3, "001"}})}, false, {}},
        {"several twice, told by agent, month and game",
         {comision({{1, "20300000011"}, {3, "001"}}), comision({{2, "05"}}),
          comision({{2, "04"}, {3, "101"}}), comision({{2, "04"}}),
          comision({{1, "20300000011"}, {3, "001"}}), comision({{2, "05"}}),
          comision({{2, "04"}, {3, "101"}}), comision({{2, "04"}})},
         true,
         {duplicado + "20-12345678-6//04/04//7", duplicado + "20-12345678-6//04/04//101",
          duplicado + "20-12345678-6//05/05//7", duplicado + "20-30000001-1//03/03//1"}},
        {"unknown agents, told in ascending order",
         {comision({{1, "27400000021"}}), comision({{1, desconocido}}),
          comision({{1, "27400000021"}, {2, "04"}})},
         true,
         {inexistente + "20-50000005-9", inexistente + "27-40000002-1"}},
    };
    // The keys in memory, and every one of them in the scratch file.
    for (const qsizetype claves : {FileKeys::DefaultBudget, qsizetype(1)}) {
        for (const auto& c : casos) {
            const ImportOutcome fin =
                controlo(RecordKind::Comisiones, archivo(c.lineas), c.reemplaza, claves);
            EXPECT_EQ(errores(), c.errores) << c.caso << ", " << claves;
            EXPECT_EQ(fin,
                      c.errores.isEmpty() ? ImportOutcome::Correcto : ImportOutcome::ConErrores)
                << c.caso << ", " << claves;
        }
    }
}

// However many errors a file holds, the check keeps the first ones and says where it stopped,
// in the row the listing and the batch command's output show first.
TEST_F(ValidoArchivoTest, ACheckStopsAtTheMostErrorsAndSaysSoInItsFirstRow) {
    // The expected texts group thousands with a dot, as in 10.000, and that depends on the locale
    // in force.
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    const int maximo = PassErrors::MaximoDeErrores;
    ASSERT_EQ(maximo, 10000) << "the texts below name it";
    // Expected when the limit is reached while lines are still being read: the number is that of
    // the lines read, not of those in the file.
    const QString leidos = QStringLiteral("0 EL CONTROL SE DETUVO AL LLEGAR A 10.000 ERRORES: SE "
                                          "LEYERON Y CONTROLARON LOS PRIMEROS %1 REGISTROS DEL "
                                          "ARCHIVO; LOS SIGUIENTES NO SE LEYERON.");
    // Expected when a stage over the whole file reaches the limit. All the lines have been read by
    // then, so the number is the file's total.
    const QString todos = QStringLiteral("0 EL CONTROL SE DETUVO AL LLEGAR A 10.000 ERRORES: SE "
                                         "LEYERON LOS %1 REGISTROS DEL ARCHIVO, PERO ESTE CONTROL "
                                         "DE TODO EL ARCHIVO HALLÓ MÁS ERRORES, QUE NO SE "
                                         "INFORMAN.");
    const QString corta = QStringLiteral("EL DISEÑO DEL ARCHIVO NO SE CORRESPONDE CON EL DISEÑO DE "
                                         "REGISTRO ESTABLECIDO");
    // Three more than the limit, enough for the largest case. Their ascending order lets the cases
    // below name the first and the last row by index.
    const QStringList agentes = test::cuitsValidos(maximo + 3, 2050000000);
    const auto lineas = [](int cuantas, const std::function<QString(int)>& linea) {
        QStringList todas;
        for (int i = 0; i < cuantas; ++i)
            todas << linea(i);
        return todas;
    };
    // January keeps these keys away from the March commission of the fixture and lets the loop
    // remove them by month. None of these agents is inserted into the period, so they serve as
    // unknown agents too.
    const auto deAgente = [&](int i) { return comision({{1, agentes[i]}, {2, "01"}}); };
    // Stores the keys that the appending case will find already informed. One transaction covers
    // the thousands of inserts.
    const auto enElPeriodo = [&](int cuantos) {
        Transaction unidad(LocalDatabase());
        for (int i = 0; i < cuantos; ++i)
            test::InsertoComision(QStringLiteral("2024"), agentes[i], QStringLiteral("01"), 7, 1);
        unidad.commit();
    };
    // Each stage is pushed past the limit in turn, and one case stops exactly at it: 10000 errors
    // in 10000 lines need no notice, because nothing was left out. For the repeated keys, i / 2
    // gives each of 10002 agents two lines, hence 20.004 records. For the period's keys the file
    // runs backwards from agentes[10001], so the ten-thousandth row, at i = 9999, belongs to
    // agentes[2]. That shows the file's order being kept, not an ascending one.
    const struct {
        const char* caso;
        QStringList lineas;
        bool reemplaza;
        // Runs just before the check, once the January commissions of earlier cases are gone.
        std::function<void()> prepara;
        // Counts the notice as well: the limit plus one when the check stopped.
        qsizetype filas;
        QString aviso; // empty when the check did not stop
        QString primera;
        QString ultima;
    } casos[] = {
        {"more short lines than the most",
         lineas(maximo + 5, [](int) { return QStringLiteral("corta"); }), true, [] {}, maximo + 1,
         leidos.arg("10.000"), "1 " + corta, QStringLiteral("10000 ") + corta},
        {"as many short lines as the most",
         lineas(maximo, [](int) { return QStringLiteral("corta"); }),
         true,
         [] {},
         maximo,
         {},
         "1 " + corta,
         QStringLiteral("10000 ") + corta},
        {"lines of two errors: stopped after the line that reached the most",
         lineas(maximo,
                [](int) {
                    // Month and amount both fail, so 5000 of the 10000 lines are enough to reach
                    // the limit, and the notice tells 5.000 records read.
                    return comision({{2, "13"}, {4, "00000000000"}});
                }),
         true, [] {}, maximo + 1, leidos.arg("5.000"),
         "1 EL CAMPO MES DE PAGO DE COMISIONES ES INVÁLIDO",
         "5000 EL CAMPO IMPORTE TOTAL DE COMISIONES NO PUEDE SER IGUAL A CERO (0)"},
        {"more keys twice than the most",
         lineas(2 * (maximo + 2), [&](int i) { return deAgente(i / 2); }), true, [] {}, maximo + 1,
         todos.arg("20.004"),
         "0 CODIGO DE JUEGO DUPLICADO (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): " +
             Format(agentes[0].toDouble(), QStringLiteral("##-########-#")) + "//01/01//7",
         "0 CODIGO DE JUEGO DUPLICADO (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): " +
             Format(agentes[maximo - 1].toDouble(), QStringLiteral("##-########-#")) +
             "//01/01//7"},
        {"more of the period's keys than the most: the first in the file's order",
         lineas(maximo + 2, [&](int i) { return deAgente(maximo + 1 - i); }), false,
         [&] { enElPeriodo(maximo + 2); }, maximo + 1, todos.arg("10.002"),
         "0 CODIGO DE JUEGO YA HA SIDO INFORMADO (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE "
         "JUEGO): " +
             Format(agentes[maximo + 1].toDouble(), QStringLiteral("##-########-#")) + "//01/01//7",
         "0 CODIGO DE JUEGO YA HA SIDO INFORMADO (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE "
         "JUEGO): " +
             Format(agentes[2].toDouble(), QStringLiteral("##-########-#")) + "//01/01//7"},
        {"more unknown agents than the most", lineas(maximo + 3, deAgente), true, [] {}, maximo + 1,
         todos.arg("10.003"),
         "0 CUIT AGENTE DE LOTERIAS INEXISTENTE: " +
             Format(agentes[0].toDouble(), QStringLiteral("##-########-#")),
         "0 CUIT AGENTE DE LOTERIAS INEXISTENTE: " +
             Format(agentes[maximo - 1].toDouble(), QStringLiteral("##-########-#"))},
    };
    // A budget of 100 is far below the ten thousand keys of the larger cases, so they have to go
    // through the scratch file.
    for (const qsizetype claves : {FileKeys::DefaultBudget, qsizetype(100)}) {
        for (const auto& c : casos) {
            // Clears what enElPeriodo stored in an earlier round. Otherwise the second budget
            // would insert the same keys again on top of the first ones.
            LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones WHERE MesPago = '01'"));
            c.prepara();
            EXPECT_EQ(
                controlo(RecordKind::Comisiones, archivo(c.lineas, "\n"), c.reemplaza, claves),
                ImportOutcome::ConErrores)
                << c.caso;
            QStringList filas = errores();
            EXPECT_EQ(filas.size(), c.filas) << c.caso << ", " << claves;
            if (!c.aviso.isEmpty()) {
                // Takes the notice off the list, so that the next two checks look at the first and
                // last real errors in either case.
                EXPECT_EQ(filas.takeFirst(), c.aviso) << c.caso << ", " << claves;
            }
            EXPECT_EQ(filas.value(0), c.primera) << c.caso << ", " << claves;
            EXPECT_EQ(filas.value(filas.size() - 1), c.ultima) << c.caso << ", " << claves;
        }
    }
}

TEST_F(ValidoArchivoTest, DecodesEachEncodingAndSplitsEachLineEnd) {
    const QString nombre = QStringLiteral("Muñoz Ñandú");
    // The star lies outside the basic plane and takes two UTF-16 units, yet it is one character of
    // the field. It is stored as one blank, which with the blanks around it makes the three of
    // "AGENCIA   NORTE".
    const QString estrella = QStringLiteral("Agencia \U0001F31F Norte");
    const QByteArray marca("\xEF\xBB\xBF");
    // The letters X, Y and Z of the mixed case are placeholders, replaced byte for byte, so the
    // line keeps its 192 positions when each byte is one character. C3 B1 would be an enye in
    // UTF-8, but the lone E9 makes the file invalid as such. The pair is then read as two
    // Windows-1252 characters, and both are stored as blanks: "PE  A".
    const struct {
        const char* caso;
        QByteArray bytes;
        QStringList nombres;
    } casos[] = {
        {"Windows-1252, CRLF", archivo({sujeto({{2, nombre}})}, "\r\n", true), {"MUNOZ NANDU"}},
        {"UTF-8, LF", archivo({sujeto({{2, nombre}})}, "\n"), {"MUNOZ NANDU"}},
        {"UTF-8 outside the plane, CR",
         archivo({sujeto({{2, estrella}})}, "\r"),
         {"AGENCIA   NORTE"}},
        {"UTF-8 with its mark", marca + archivo({sujeto({{2, nombre}})}), {"MUNOZ NANDU"}},
        {"last line without its end",
         archivo({sujeto()}, "\r\n") + sujeto({{1, "27400000021"}, {2, "Otra"}}).toUtf8(),
         {"AGENCIA UNO", "OTRA"}},
        // One byte of an accent in Windows-1252 spoils the UTF-8 reading of the whole file.
        {"mixed: all Windows-1252",
         archivo({sujeto({{2, "PeXYa"}, {3, "CalleZ"}})})
             .replace("XY", "\xC3\xB1")
             .replace("Z", "\xE9"),
         {"PE  A"}},
    };
    for (const auto& c : casos) {
        // Replace mode empties the table of the previous case and of the fixture's agents, so the
        // query below needs no filter.
        EXPECT_EQ(importo(RecordKind::Sujetos, c.bytes, true), ImportOutcome::Correcto) << c.caso;
        EXPECT_EQ(test::FilasDe(
                      QStringLiteral("SELECT trim(Denominacion) FROM Obligados ORDER BY rowid")),
                  c.nombres)
            << c.caso;
    }
}

TEST_F(ValidoArchivoTest, AFileThatCannotBeReadChangesNothing) {
    // Leaves one known error row behind. Each file below must be refused before the check clears
    // the table, so this row and the stored agents have to survive all the cases.
    controlo(RecordKind::Sujetos, archivo({sujeto({{4, ""}}), sujeto()}));
    const QStringList erroresAntes = errores();
    const QStringList sujetosAntes = test::ObligadosGrabados();
    ASSERT_EQ(erroresAntes.size(), 1);
    const QString carpeta = m_dir.filePath(QStringLiteral("carpeta.txt"));
    QDir().mkpath(carpeta);
    // The files are all written before the loop starts, so each has a name of its own; under the
    // default name the later ones would overwrite the earlier.
    const struct {
        const char* caso;
        QString ruta;
        QString mensaje;
    } casos[] = {
        {"a NUL byte", escribo(archivo({sujeto()}) + QByteArray(1, '\0'), "nul.txt"), Formato},
        {"zero bytes", escribo({}, "vacio.txt"),
         QStringLiteral("El archivo %1 está vacío: no tiene ningún registro para importar.")},
        {"a byte-order mark alone", escribo("\xEF\xBB\xBF", "marca.txt"),
         QStringLiteral("El archivo %1 está vacío: no tiene ningún registro para importar.")},
        {"a folder", carpeta, QStringLiteral("%1 es una carpeta, no un archivo de texto.")},
        {"missing", m_dir.filePath(QStringLiteral("no-existe.txt")),
         QStringLiteral("No se puede leer el archivo %1.")},
        // Never read: a device may have no end (/dev/zero) or keep the reader waiting.
        {"a device", QStringLiteral("/dev/null"),
         QStringLiteral("%1 no es un archivo de datos común sino una tubería, un dispositivo o "
                        "un socket: solo se importan archivos de texto guardados en un disco.")},
    };
    for (const auto& c : casos) {
        m_boxes.clear();
        // The cases call checkImportFile on their own path, without controlo, so the layout has to
        // be loaded here.
        loadLayout(RecordKind::Sujetos);
        EXPECT_EQ(checkImportFile(c.ruta, {RecordKind::Sujetos, false, {}}),
                  ImportOutcome::Detenido)
            << c.caso;
        // Only the messages with a place marker get the path, written with the platform's
        // separators as the box shows it; Formato has none and is compared as it stands.
        EXPECT_EQ(m_boxes.texts(), QStringList{c.mensaje.contains(u'%')
                                                   ? c.mensaje.arg(QDir::toNativeSeparators(c.ruta))
                                                   : c.mensaje})
            << c.caso;
        EXPECT_EQ(errores(), erroresAntes) << c.caso;
        EXPECT_EQ(test::ObligadosGrabados(), sujetosAntes) << c.caso;
    }
}

TEST_F(ValidoArchivoTest, ADatabaseFailureIsShownAsAnyOtherAndChangesNothing) {
    controlo(RecordKind::Comisiones, archivo({comision({{2, "13"}}), comision()}));
    const QStringList erroresAntes = errores();
    ASSERT_EQ(erroresAntes.size(), 1);
    LocalDatabase().execute(QStringLiteral("DROP TABLE Comisiones"));
    // Drops what was recorded so far, so that exactly one box can be expected from the failed
    // check.
    m_boxes.clear();
    EXPECT_EQ(controlo(RecordKind::Comisiones, archivo({comision()})), ImportOutcome::Detenido);
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_EQ(m_boxes.last().title, QStringLiteral("ERROR"));
    // Without its period table the check cannot begin: it tells the failure with its number
    // ungrouped.
    EXPECT_TRUE(
        m_boxes.last().text.endsWith(QStringLiteral(" (%1)").arg(DbErrorNumber::TableNotFound)))
        << m_boxes.last().text.toStdString();
    EXPECT_EQ(errores(), erroresAntes);
}

TEST_F(ValidoArchivoTest, ABinaryFileWithoutNulIsCheckedAsLinesAndStoresNothing) {
    // Holds each byte value except zero, forty times over. A NUL would have the file refused as a
    // whole with a box, whereas these bytes, line feeds and returns among them, are split into
    // lines and fail by the rules.
    QByteArray bytes;
    for (int round = 0; round < 40; ++round) {
        for (int b = 1; b < 256; ++b)
            bytes += char(b);
    }
    EXPECT_EQ(controlo(RecordKind::Comisiones, bytes), ImportOutcome::ConErrores);
    // Bytes 1 to 9 end at the line feed: too short for the layout.
    EXPECT_EQ(errores().value(0), QStringLiteral("1 ") + Disenio);
    // The one commission left is the fixture's own.
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT count(*) FROM Comisiones")),
              QStringList{QStringLiteral("1")});
}

TEST_F(ValidoArchivoTest, ProgressComesNowAndThenAndEndsAtOneHundred) {
    // Each line is valid on its own: months go from 01 to 12 and the amount starts at 1, never
    // zero. With one agent and one game there are just twelve different keys, so the run reads all
    // 20000 lines and then ends with duplicates.
    QStringList lineas;
    for (int i = 0; i < 20000; ++i)
        lineas << comision({{2, QStringLiteral("%1").arg(1 + i % 12, 2, 10, QChar(u'0'))},
                            {4, QStringLiteral("%1").arg(i + 1, 11, 10, QChar(u'0'))}});
    QList<std::pair<QString, double>> avisos;
    loadLayout(RecordKind::Comisiones);
    // Replace mode, so that the stored March commission plays no part. The callback writes to
    // avisos by reference, which has to outlive the check.
    const ImportParameters pedido{RecordKind::Comisiones, true,
                                  [&](const QString& estado, double porcentaje) {
                                      avisos.append({estado, porcentaje});
                                  }};
    ASSERT_EQ(checkImportFile(escribo(archivo(lineas)), pedido), ImportOutcome::ConErrores)
        << "the duplicated keys";
    // Guards the calls to first and last below, which need a list that is not empty.
    ASSERT_GE(avisos.size(), 2);
    // Notices must be far fewer than lines: under 2000 for these 20000.
    EXPECT_LT(avisos.size(), lineas.size() / 10);
    EXPECT_EQ(avisos.first().first, QStringLiteral("N° de Registro leído: 1"));
    EXPECT_EQ(avisos.last(), std::make_pair(QStringLiteral("N° de Registro leído: 20000"), 100.0));
    for (qsizetype i = 0; i + 1 < avisos.size(); ++i)
        EXPECT_LT(avisos[i].second, 100.0) << "line ends are not counted";
}

// The part after the slash is the first four characters, so "202403" gives 03/2024. A text of one
// or two characters is used whole on both sides, which is why the messages about commissions show
// a month as 05/05.
TEST(FormatoMes, PutsTheLastTwoCharactersFirst) {
    for (const auto& [mes, texto] :
         {std::pair{"202403", "03/2024"}, std::pair{"03", "03/03"}, std::pair{"7", "7/7"}})
        EXPECT_EQ(FormatoMes(QLatin1String(mes)), QLatin1String(texto));
}

} // namespace
