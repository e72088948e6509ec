/*
 * Words the program's message boxes and status line and hands them to interaction(). Both failure
 * boxes go through MensajeError, so the busy pointer is cleared before they appear. The informant
 * and the period are read from session() at each call, so a change there reaches the status bar
 * only when MuestroEstado runs again.
 */
#include "session/Messages.h"

#include "platform/Format.h"
#include "platform/Interaction.h"
#include "session/SessionContext.h"

namespace sorteval {

void MensajeAdvertencia(const QString& text) {
    interaction().message(MessageIcon::Warning, QStringLiteral("ADVERTENCIA"), text,
                          MessageButtons::Ok);
}

void MensajeError(const QString& text) {
    interaction().setBusyPointer(false);
    interaction().message(MessageIcon::Critical, QStringLiteral("ERROR"), text, MessageButtons::Ok);
}

// The comparison is case-sensitive: "a" gives the title INFORMACION.
void MensajeInformacion(const QString& text, const QString& kind) {
    const QString title =
        kind == QLatin1String("A") ? QStringLiteral("ATENCION") : QStringLiteral("INFORMACION");
    interaction().message(MessageIcon::Information, title, text, MessageButtons::Ok);
}

void showFailure(const Failure& failure) {
    MensajeError(failure.text());
}

void showLoadFailure(const Failure& failure) {
    MensajeError(QStringLiteral("Ocurrió el siguiente error ") + QString::number(failure.number) +
                 QStringLiteral(" - ") + failure.description);
}

// The CUIT is a number put through the mask: 30712345671 reads 30-71234567-1.
QString informantLine() {
    const SessionContext& s = session();
    return Format(s.InformantCuit, QStringLiteral("##-########-#")) + u' ' +
           s.InformantName.left(25);
}

QString statusText(int mode) {
    if (mode == 1)
        return QStringLiteral("Aguarde un momento por favor ...");
    if (mode == 9)
        return QStringLiteral("Aguarde un momento por favor, generando el reporte solicitado ...");
    return QStringLiteral("INFORMANTE ACTIVO: ") + informantLine() +
           QStringLiteral(" / PERIODO : ") + session().PeriodYear;
}

// Modes 1 and 9 leave the pointer busy, so whoever sets one must follow it with another mode when
// the work ends.
void MuestroEstado(int mode) {
    interaction().showStatus(statusText(mode));
    interaction().setBusyPointer(mode == 1 || mode == 9);
}

} // namespace sorteval
