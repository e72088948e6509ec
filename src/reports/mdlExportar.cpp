/*
 * Writes one reference table to a text file in a folder the user picks. ExportoTabla asks for the
 * folder and has writeTableFile read the rows; each row goes through lineValues and exportLine to
 * an ExportFile, which encodes and writes it. A failure comes back either as a returned Failure or
 * as an exception that caught turns into one, and both end in the same box.
 */
#include "reports/mdlExportar.h"

#include "data/Connections.h"
#include "data/Database.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "reports/SystemTables.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/UserFolders.h"

#include <QStringEncoder>

#include <optional>

namespace sorteval {

namespace {

// A text file in Windows-1252, used in the order open, write for each line, commit. Only commit
// puts the file in place, so a caller that stops after a failed write leaves no partial file
// behind.
class ExportFile {
public:
    explicit ExportFile(const QString& path)
        : m_file(path)
        , m_encoder("windows-1252") {}

    bool open() { return m_encoder.isValid() && m_file.open(); }
    bool write(const QString& line) { return m_file.write(bytesOf(line) + "\r\n"); }
    bool commit() { return m_file.commit(); }

    Failure failure() const {
        // The encoder is asked first: when it is not valid, open() stops before touching m_file,
        // which then has no failure of its own to tell.
        if (!m_encoder.isValid())
            return {QStringLiteral("El sistema no dispone de la página de códigos Windows-1252."),
                    0};
        return {m_file.failure(), m_file.systemError()};
    }

private:
    // A character the code page lacks becomes "?" (the encoder alone would write a control
    // character).
    QByteArray bytesOf(const QString& line) {
        QByteArray bytes;
        bytes.reserve(line.size());
        for (qsizetype i = 0; i < line.size();) {
            // A surrogate pair goes to the encoder as one piece, so a character outside the basic
            // plane gives one "?" and not two.
            const qsizetype length = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
            if (line[i].unicode() < 0x80) {
                bytes += char(line[i].unicode());
            } else {
                // The error flag stays set until the state is reset; without this, one character
                // the code page lacks would turn every later non-ASCII one into "?".
                m_encoder.resetState();
                const QByteArray encoded = m_encoder.encode(QStringView(line).mid(i, length));
                bytes += m_encoder.hasError() ? QByteArray("?") : encoded;
            }
            i += length;
        }
        return bytes;
    }

    AtomicFile m_file;
    QStringEncoder m_encoder;
};

// With `nombres` the column names stand in for the values, so the header takes the same path
// through exportLine as the rows.
QVariantList lineValues(const Query& filas, bool nombres) {
    QVariantList valores;
    for (int c = 0; c < filas.columnCount(); ++c)
        valores << (nombres ? QVariant(filas.columnName(c)) : filas.value(c));
    return valores;
}

std::optional<Failure> writeTableFile(const QString& path, const QString& tabla,
                                      const FieldCleaner& limpio) {
    Query filas = TablesDatabase().query(tableQuery(tabla));
    ExportFile archivo(path);
    // The header goes out before the first next(), so a table without rows still gives a file with
    // its column names.
    if (!archivo.open() || !archivo.write(exportLine(lineValues(filas, true), limpio)))
        return archivo.failure();
    while (filas.next()) {
        if (!archivo.write(exportLine(lineValues(filas, false), limpio)))
            return archivo.failure();
    }
    if (!archivo.commit())
        return archivo.failure();
    return std::nullopt;
}

} // namespace

QString exportLine(const QVariantList& valores, const FieldCleaner& limpio) {
    QString linea;
    // With a cleaner that changes nothing, the values 7, null and " Salta " give "7;;SALTA". The
    // cleaner is not called for an empty field.
    for (qsizetype c = 0; c < valores.size(); ++c) {
        const QString texto = inUpperCase(valores[c].toString());
        if (c == 0) {
            linea = texto;
            continue;
        }
        linea += u';';
        if (!texto.isEmpty())
            linea += limpio(texto);
    }
    return linea;
}

void ExportoTabla(const QString& tabla, const FieldCleaner& limpio) {
    const QString carpeta = BuscoCarpeta(lastFolder(DialogPurpose::TableExport));
    if (carpeta.isEmpty())
        return;
    rememberFolder(DialogPurpose::TableExport, carpeta);
    MuestroEstado(1);
    std::optional<Failure> falla;
    // If the work throws, the assignment to falla inside never happens, so the thrown failure
    // replaces nothing. The name is joined directly to carpeta, which therefore has to end in a
    // separator.
    if (std::optional<Failure> thrown = caught([&] {
            falla = writeTableFile(carpeta + tabla + QStringLiteral(".txt"), tabla, limpio);
        }))
        falla = std::move(thrown);
    MuestroEstado(0);
    if (falla)
        showFailure(*falla);
    else
        MensajeAdvertencia(QStringLiteral("La exportación de la tabla ") + tabla +
                           QStringLiteral(" se ha realizado con éxito."));
}

} // namespace sorteval
