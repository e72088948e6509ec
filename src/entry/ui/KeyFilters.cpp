#include "entry/ui/KeyFilters.h"

#include "platform/Interaction.h"
#include "rules/Importe.h"
#include "rules/mdlRutinas.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <optional>
#include <utility>

namespace sorteval {

namespace {

const QChar Backspace = QChar(8);

bool isShortcut(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier) && !(modifiers & Qt::AltModifier);
}

// The character a key press types, as the filters judge keys: printable characters and
// backspace. Every other key (arrows, delete, tab, enter, shortcuts such as paste) is left to
// the box. Control with Alt is AltGr on some keyboards, so it still types.
std::optional<QChar> typedCharacter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (isShortcut(key))
        return std::nullopt;
    const QString text = key->text();
    if (text.size() != 1 || !(text[0].isPrint() || text[0] == Backspace))
        return std::nullopt;
    return text[0];
}

QChar separator(const QString& text) {
    return text.isEmpty() ? QChar() : text[0];
}

class DigitFilter : public QObject {
public:
    explicit DigitFilter(QObject* parent)
        : QObject(parent) {}

    bool eventFilter(QObject*, QEvent* event) override {
        const std::optional<QChar> typed = typedCharacter(event);
        if (!typed || EsTeclaNumerica(typed->unicode()))
            return false;
        MensajeAdvertencia(QStringLiteral("Este campo permite únicamente el ingreso de números."));
        return true;
    }
};

class AmountCheck : public QValidator {
public:
    AmountCheck(QLineEdit* box, int decimals)
        : QValidator(box)
        , m_box(box)
        , m_decimals(decimals) {}

    State validate(QString& input, int&) const override {
        return fitsAmountBox(input, m_box->maxLength(), m_decimals,
                             separator(session().DecimalSeparator))
                   ? Acceptable
                   : Invalid;
    }

private:
    QLineEdit* m_box;
    int m_decimals;
};

class AmountFilter : public QObject {
public:
    AmountFilter(QLineEdit* box, int decimals)
        : QObject(box)
        , m_box(box)
        , m_decimals(decimals) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (leavesTheField(event)) {
            m_box->setText(FormateoImporte(m_box->text(), QString::number(m_decimals)));
            // The hint was about this box: the status line says again who and what is open.
            if (std::exchange(m_hintShown, false))
                MuestroEstado(2);
            return false;
        }
        const std::optional<QChar> typed = typedCharacter(event);
        return typed && handled(*typed);
    }

private:
    // Whether the key press is dealt with here instead of by the box.
    bool handled(QChar typed) {
        const AmountKeyAction action = FiltroTeclaImporte(
            typed, m_box->text(), m_box->hasSelectedText(), m_box->maxLength(), m_decimals,
            separator(session().DecimalSeparator), separator(session().ThousandsSeparator));
        if (action.clearFirst)
            m_box->clear();
        if (action.refused()) {
            tellRefusal(action.refusal);
            return true;
        }
        if (action.key == typed)
            return false;
        m_box->insert(QString(action.key));
        return true;
    }

    // A refused key is never silence: a beep, and why in the status line.
    void tellRefusal(const QString& why) {
        QApplication::beep();
        if (!why.isEmpty()) {
            interaction().showStatus(why);
            m_hintShown = true;
        }
    }

    QLineEdit* m_box;
    int m_decimals;
    bool m_hintShown = false;
};

} // namespace

bool movesBetweenControls(const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool leavesTheField(const QEvent* event) {
    return event->type() == QEvent::FocusOut &&
           movesBetweenControls(static_cast<const QFocusEvent*>(event));
}

void installDigitFilter(QLineEdit* box) {
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->installEventFilter(new DigitFilter(box));
}

void installAmountFilter(QLineEdit* box, int decimals) {
    box->setValidator(new AmountCheck(box, decimals));
    box->installEventFilter(new AmountFilter(box, decimals));
}

} // namespace sorteval
