/*
 * Builds import files in memory from valid default records and runs them through the check or the
 * import against the fixture's installation. A caller overrides fields by number, joins the lines
 * into bytes with archivo and hands those to controlo or importo, which load the layout and write
 * the bytes to a temporary file before the run. The outcome is returned directly, while the rows
 * the run leaves in tblErrores are read afterwards with errores.
 */
#include "ImportacionTest.h"

#include "data/Connections.h"
#include "import/ImportLayout.h"
#include "rules/FixedWidthText.h"
#include "rules/mdlRutinas.h"
#include "support/PeriodoDePrueba.h"

#include <QFile>

namespace sorteval::test {

namespace {

// Field numbers start at 1 and list indexes at 0, so {4, x} replaces valores[3]. Both lists need
// one entry per field, because valores is indexed by the positions of anchos.
QString linea(const QList<int>& anchos, QStringList valores, Cambios cambios) {
    for (const auto& [campo, valor] : cambios)
        valores[campo - 1] = valor;
    QString texto;
    for (qsizetype i = 0; i < anchos.size(); ++i)
        texto += AjustoTexto(valores[i], anchos[i]);
    return texto;
}

} // namespace

QString sujeto(Cambios cambios) {
    return linea({11, 30, 30, 6, 5, 5, 5, 5, 5, 8, 30, 50, 2},
                 {"20500000059", "Agencia Uno", "San Martin", "123", "2", "b", "", "", "",
                  "S2000ABC", "Rosario", "Rosario", "12"},
                 cambios);
}

QString comision(Cambios cambios) {
    return linea({11, 2, 3, 11}, {"20123456786", "03", "007", "00000000150"}, cambios);
}

QStringList cuitsValidos(int cuantas, qint64 desde) {
    QStringList cuits;
    for (qint64 cuerpo = desde; cuits.size() < cuantas; ++cuerpo) {
        // Takes at most one CUIT from each ten-digit body and skips a body for which no digit
        // passes. The list is therefore strictly ascending, and tests that expect errors in
        // ascending order count on it.
        for (int digito = 0; digito < 10; ++digito) {
            const QString cuit = QString::number(cuerpo * 10 + digito);
            if (hasValidCheckDigit(cuit)) {
                cuits << cuit;
                break;
            }
        }
    }
    return cuits;
}

QByteArray archivo(const QStringList& lineas, const char* fin, bool latin1) {
    QByteArray bytes;
    for (const QString& l : lineas)
        bytes += (latin1 ? l.toLatin1() : l.toUtf8()) + fin;
    return bytes;
}

ImportacionTest::ImportacionTest() {
    EligoPeriodo(QStringLiteral("2024"));
    for (const char* cuit : {"20123456786", "20300000011"})
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                           "NumeroDocumento, Provincia) VALUES (30712345671, '2024', 'PREVIO', ?, "
                           "12)"),
            {QString::fromLatin1(cuit).toDouble()});
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20123456786"), QStringLiteral("03"), 7,
                    10);
}

// The default name overwrites the previous file, so a test that needs several files at once must
// name each one.
QString ImportacionTest::escribo(const QByteArray& bytes, const QString& nombre) {
    const QString ruta = m_dir.filePath(nombre);
    QFile file(ruta);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << ruta.toStdString();
    return ruta;
}

ImportOutcome ImportacionTest::controlo(const QString& tipo, const QByteArray& bytes,
                                        bool reemplaza, qsizetype claves) {
    loadLayout(tipo);
    return checkImportFile(escribo(bytes), {tipo, reemplaza, {}, claves});
}

ImportOutcome ImportacionTest::importo(const QString& tipo, const QByteArray& bytes,
                                       bool reemplaza) {
    loadLayout(tipo);
    return checkAndImportFile(escribo(bytes), {tipo, reemplaza, {}});
}

QStringList ImportacionTest::errores() const {
    return FilasDe(QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores ORDER BY rowid"));
}

} // namespace sorteval::test
