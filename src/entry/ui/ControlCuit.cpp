#include "entry/ui/ControlCuit.h"

#include "entry/ui/KeyFilters.h"
#include "rules/mdlRutinas.h"
#include "session/Messages.h"

#include <QFocusEvent>
#include <QTimer>

namespace sorteval {

namespace {

QString digitsOf(const QString& text) {
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

} // namespace

ControlCuit::ControlCuit(QWidget* parent)
    : QLineEdit(parent) {
    setInputMask(QStringLiteral("99-99999999-9;_"));
}

QString ControlCuit::text() const {
    return digitsOf(QLineEdit::text());
}

void ControlCuit::setText(const QString& cuit) {
    QLineEdit::setText(digitsOf(cuit));
}

void ControlCuit::caretToStartIfEmpty() {
    if (text().isEmpty() && !hasSelectedText())
        setCursorPosition(0);
}

void ControlCuit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    caretToStartIfEmpty();
}

void ControlCuit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    caretToStartIfEmpty();
}

void ControlCuit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!movesBetweenControls(event))
        return;
    if (!verifyCuit()) {
        // Back once the focus change and the box are over; not a move of the user, so the
        // digits are not selected and the caret stays where the user left it.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::ActiveWindowFocusReason); });
        return;
    }
    setModified(false);
    emit lostFocus();
}

bool ControlCuit::verifyCuit() {
    const QString cuit = text();
    if (!isModified() || cuit.isEmpty() || hasValidCheckDigit(cuit))
        return true;
    MensajeError(QStringLiteral("CUIT Inválida"));
    return false;
}

} // namespace sorteval
