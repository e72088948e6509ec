/*
 * Checks a folder chosen for a filing, copies the package there and turns system failures into
 * messages in Spanish. A path is resolved before it is compared, and a typed name is vetted before
 * it is used. The copy tells a failure on the package itself from one on the destination, and the
 * destination's error numbers are grouped into a few media messages.
 */
#include "filing/OutputMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace sorteval {

namespace {

QString seenPath(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

bool sameFolder(const QString& a, const QString& b) {
    // The emptiness tests are needed because QDir reads an empty path as the working directory, so
    // an unset folder would otherwise equal that one.
    return !a.isEmpty() && !b.isEmpty() && seenPath(a) == seenPath(b);
}

QString folderNameRefusal(const QString& name) {
    const bool plain = !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0)) &&
                       name != QLatin1String(".") && name != QLatin1String("..");
    if (plain)
        return {};
    return QStringLiteral("El nombre de la carpeta no puede contener \"/\" ni \"\\\" ni ser \".\" "
                          "o \"..\": la carpeta se crea dentro de la carpeta de destino.");
}

QString failureWithNumber(const Failure& failure, const QString& beforeParenthesis) {
    // Only the literal goes through arg, so a "%1" inside the description stays as it is. Number 5
    // after a blank gives "description ( 5)".
    return failure.description + beforeParenthesis + QStringLiteral("( %1)").arg(failure.number);
}

QString copyFailureText(const Failure& failure) {
    switch (failure.number) {
    case EMEDIUMTYPE:
    case EUCLEAN:
        return QStringLiteral("No se reconoce el formato del soporte o no tiene formato.");
    case ENOSPC:
    case EDQUOT:
    // A file too big for the file system counts as lack of room, since another kind of medium
    // solves both.
    case EFBIG:
        return QStringLiteral("No hay espacio suficiente en la unidad destino.\r\n"
                              "Debe seleccionar otro tipo de soporte.");
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("Disquete protegido contra escritura.");
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case EIO:
    case ENOENT:
    case ESTALE:
    case ENOTCONN:
        return QStringLiteral("Disquete no insertado o defectuoso.");
    default:
        return failureWithNumber(failure, QStringLiteral(" "));
    }
}

std::optional<Failure> copyPackage(const QString& source, const QString& target) {
    const std::optional<CopyFailure> failure = copyFileAtomically(source, target);
    if (!failure)
        return std::nullopt;
    // A failure on the source skips the media messages: ENOENT there means that the package is
    // gone, and copyFailureText would report a missing diskette.
    if (failure->reading)
        return Failure{QStringLiteral("No se puede leer el paquete %1: ")
                           .arg(QDir::toNativeSeparators(source)) +
                       failureWithNumber(failure->failure, QStringLiteral(" "))};
    return Failure{copyFailureText(failure->failure)};
}

} // namespace sorteval
