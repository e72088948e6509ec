/*
 * Cuts and draws import lines by character position, and reads lines back from disk: the first few
 * for a preview, or one by number after an import. Both readings call examineFile first, because
 * LineReader takes its decoding and its proof that the file is unchanged from that result. A
 * FailureException from the reader becomes text in the returned struct, and lines already read are
 * cleared. readFileLine also needs the fingerprint taken earlier, and compares it before it opens
 * the file.
 */
#include "import/ImportedLine.h"

#include "import/ValidoArchivo.h"
#include "rules/mdlValidaciones.h"

#include <QDir>
#include <QFileInfo>

namespace sorteval {

QString encodingName(TextEncoding codificacion) {
    return codificacion == TextEncoding::Utf8 ? QStringLiteral("UTF-8")
                                              : QStringLiteral("Windows-1252 (ANSI)");
}

QStringList splitLine(const QString& linea, const QList<LayoutRow>& disenio) {
    // The check counts code points, so a character outside the first plane is one position.
    const QList<uint> characterCount = linea.toUcs4();
    QStringList campos;
    for (const LayoutRow& fila : disenio) {
        // Layout positions start at 1 and list indexes at 0: a row with start 5 and length 3 takes
        // indexes 4 to 6. A start of 0 or less counts as 1, and a negative length gives an empty
        // field.
        const qsizetype desde = qMax(0, wholeNumber(fila.desde) - 1);
        const qsizetype largo = qMax(0, wholeNumber(fila.longitud));
        const QList<uint> parte = characterCount.mid(desde, largo);
        campos << QString::fromUcs4(reinterpret_cast<const char32_t*>(parte.constData()),
                                    parte.size());
    }
    return campos;
}

QStringList lineUnderRuler(const QString& linea, int largo, int desde, int longitud) {
    QList<uint> characterCount = linea.toUcs4();
    for (uint& c : characterCount) {
        // Replaced one for one, so a tab still fills one position and the ruler stays aligned.
        if (c < 0x20 || c == 0x7F)
            c = 0xB7;
    }
    const qsizetype posiciones = qMax<qsizetype>(largo, characterCount.size());
    QString decenas;
    QString unidades;
    for (qsizetype posicion = 1; posicion <= posiciones; ++posicion) {
        // Position 120 shows 2 over 0: the tens digit wraps at 100 to stay one character wide.
        decenas += posicion % 10 == 0 ? QChar(char16_t(u'0' + (posicion / 10) % 10)) : QChar(u' ');
        unidades += QChar(char16_t(u'0' + posicion % 10));
    }
    // With desde 5 and longitud 3, four spaces precede "^^^", under positions 5 to 7.
    const QString marca =
        longitud > 0 ? QString(qMax(0, desde - 1), u' ') + QString(longitud, u'^') : QString();
    return {decenas, unidades,
            QString::fromUcs4(reinterpret_cast<const char32_t*>(characterCount.constData()),
                              characterCount.size()),
            marca};
}

FilePreview previewFile(const QString& ruta, int cuantas) {
    FilePreview muestra;
    muestra.examen = examineFile(ruta);
    if (!muestra.examen.legible)
        return muestra;
    try {
        LineReader lector(ruta, muestra.examen);
        QString linea;
        // The count is tested first, so no line beyond those asked for is read.
        while (muestra.lineas.size() < cuantas && lector.nextLine(linea))
            muestra.lineas << linea;
    } catch (const FailureException& falla) {
        muestra.examen.legible = false;
        muestra.examen.userMessage = falla.description();
        muestra.lineas.clear();
    }
    return muestra;
}

FileFingerprint takeFingerprint(const QString& ruta) {
    const QFileInfo archivo(ruta);
    if (!archivo.exists() || !archivo.isFile())
        return {};
    return {true, archivo.size(), archivo.lastModified().toMSecsSinceEpoch()};
}

FileLine readFileLine(const QString& ruta, qint64 numero, const FileFingerprint& huella) {
    FileLine leida;
    const QString nombre = QDir::toNativeSeparators(ruta);
    const FileFingerprint ahora = takeFingerprint(ruta);
    if (!ahora.existe) {
        leida.falla = QStringLiteral("El archivo %1 ya no existe: se borró o se movió después "
                                     "de la importación.")
                          .arg(nombre);
        return leida;
    }
    // Compared before examineFile, which reads the whole file.
    if (!(ahora == huella)) {
        leida.falla = QStringLiteral("El archivo %1 cambió después de la importación: la línea "
                                     "que hoy tiene ese número puede no ser la revisada. "
                                     "Impórtelo de nuevo.")
                          .arg(nombre);
        return leida;
    }
    const FileExamination examen = examineFile(ruta);
    if (!examen.legible) {
        leida.falla = examen.userMessage;
        return leida;
    }
    leida.codificacion = examen.codificacion;
    try {
        LineReader lector(ruta, examen);
        // A numero below 1 matches no line and ends in the message after the loop.
        for (qint64 actual = 1; lector.nextLine(leida.texto); ++actual) {
            if (actual == numero) {
                leida.characterCount = lector.characterCount();
                return leida;
            }
        }
    } catch (const FailureException& falla) {
        leida.falla = falla.description();
        leida.texto.clear();
        return leida;
    }
    // nextLine leaves the text alone at the end of the file, so it still holds the last line.
    leida.texto.clear();
    leida.falla = QStringLiteral("El archivo %1 no tiene la línea %2.").arg(nombre).arg(numero);
    return leida;
}

int fieldNamedByError(const QString& pTreg, const QString& descripcion) {
    // Any pTreg other than RecordKind::Sujetos is looked up among the commission fields.
    return fieldCheckedByCode(pTreg, failedFieldCode(descripcion));
}

} // namespace sorteval
