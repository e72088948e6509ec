#include "platform/ui/Pintura1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace sorteval {

namespace {

struct StandardButton {
    const char* name;
    const char* tooltip;
    const char* caption;
    const char* tag;
    QKeySequence atajo;
};

// Alt with a letter of the name that no menu of the main window takes (Archivo, Detalle,
// Ayuda); accept and cancel as in any dialog.
const StandardButton StandardButtons[] = {
    {"BtnAgregar", "Agregar", "Ag", "", QKeySequence(Qt::ALT | Qt::Key_G)},
    {"BtnModificar", "Modificar", "Mod", "", QKeySequence(Qt::ALT | Qt::Key_M)},
    {"BtnEliminar", "Eliminar", "Eli", "", QKeySequence(Qt::ALT | Qt::Key_E)},
    {"BtnTodos", "Todos", "All", "", QKeySequence(Qt::ALT | Qt::Key_T)},
    {"btnImportar", "Importar", "Imp", "", QKeySequence(Qt::ALT | Qt::Key_I)},
    {"btnDetallar", "Detallar", "Itms", "detallar", QKeySequence(Qt::ALT | Qt::Key_L)},
    {"BtnSi", "Aceptar", "Si", "", QKeySequence(Qt::CTRL | Qt::Key_Return)},
    {"BtnNo", "Cancelar", "No", "", QKeySequence(Qt::Key_Escape)},
    {"BtnSale", "Salir", "Salir", "", QKeySequence(Qt::ALT | Qt::Key_S)},
};

// The ring round the button that has the focus; the style draws none on tool buttons.
const char* const BarStyle = "QToolButton { border: 1px solid palette(mid); border-radius: 3px;"
                             " background: palette(button); }"
                             "QToolButton:hover { background: palette(light); }"
                             "QToolButton:pressed { background: palette(midlight); }"
                             "QToolButton:focus { border: 3px solid palette(highlight); }";

// Whether the key being handled was pressed with a drop-down list open. The list takes its
// keys (Escape closes it) before the window's shortcuts are tried, so it may be gone by then;
// the key's press or release, delivered, ends it.
bool keyForOpenList = false;

class OpenListKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (QApplication::activePopupWidget())
                keyForOpenList = true;
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            keyForOpenList = false;
            break;
        default:
            break;
        }
        return false;
    }
};

void watchOpenListKeys() {
    static const bool installed = [] {
        qApp->installEventFilter(new OpenListKeys(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

void pressByShortcut(QToolButton* button) {
    // A key meant for an open list closes the list only: the window and what it holds stay.
    if (std::exchange(keyForOpenList, false)) {
        if (QWidget* list = QApplication::activePopupWidget())
            list->close();
        return;
    }
    if (!button->isVisible() || !button->isEnabled())
        return;
    button->setFocus(Qt::ShortcutFocusReason);
    // The field left may have refused and taken the focus back, or changed the mode.
    if (button->isVisible() && button->isEnabled())
        button->click();
}

void installShortcut(QToolButton* button, const QKeySequence& atajo) {
    button->setProperty(BotonAtajo, atajo.toString(QKeySequence::NativeText));
    const auto instalo = [button](const QKeySequence& keys) {
        auto* shortcut = new QShortcut(keys, button);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button,
                         [button] { pressByShortcut(button); });
    };
    watchOpenListKeys();
    instalo(atajo);
    // The keypad's Enter with Control accepts as well.
    if (atajo == QKeySequence(Qt::CTRL | Qt::Key_Return))
        instalo(QKeySequence(Qt::CTRL | Qt::Key_Enter));
}

// Enter presses the button that has the focus, as on the system's own command buttons; the
// button itself answers only to the space bar.
class EnterKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        static_cast<QToolButton*>(watched)->click();
        return true;
    }
};

} // namespace

Pintura1::Pintura1(QWidget* parent)
    : QFrame(parent)
    , m_buttons(new QVBoxLayout)
    , m_logo(new QLabel(this)) {
    setObjectName(QStringLiteral("Pintura1"));
    setProperty("Tag", QStringLiteral("Logo"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(ButtonSide + 12);
    setStyleSheet(QLatin1String(BarStyle));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_buttons->setSpacing(4);
    layout->addLayout(m_buttons);
    layout->addStretch();
    m_logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_logo);
}

QToolButton* Pintura1::addBarButton(const QString& name, const QString& tooltip,
                                    const QString& caption, const QString& tag,
                                    const QKeySequence& atajo) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    // What a screen reader says: the button's name as its tooltip reads once icons are given.
    button->setAccessibleName(tooltip == QLatin1String("Todos") ? QStringLiteral("Eliminar Todos")
                                                                : tooltip);
    button->setText(caption);
    if (!tag.isEmpty())
        button->setProperty("Tag", tag);
    button->setFixedSize(ButtonSide, ButtonSide);
    button->setIconSize(QSize(ButtonSide - 12, ButtonSide - 12));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->installEventFilter(new EnterKeyFilter(button));
    if (!atajo.isEmpty())
        installShortcut(button, atajo);
    m_buttons->addWidget(button);
    return button;
}

QToolButton* Pintura1::addStandardButton(const QString& name) {
    for (const StandardButton& standard : StandardButtons) {
        if (name == QLatin1String(standard.name))
            return addBarButton(name, QString::fromUtf8(standard.tooltip),
                                QString::fromUtf8(standard.caption),
                                QString::fromUtf8(standard.tag), standard.atajo);
    }
    return addBarButton(name, {}, name);
}

void Pintura1::alignButtonsToBottom() {
    auto* bar = static_cast<QVBoxLayout*>(layout());
    delete bar->takeAt(1);
    bar->insertStretch(0);
    bar->setContentsMargins(6, 6, 6, 5);
    m_buttons->setSpacing(5);
    m_logo->hide();
}

void Pintura1::setLogo(const QIcon& logo) {
    m_logoIcon = logo;
    m_logo->setPixmap(logo.isNull() ? QPixmap() : logo.pixmap(ButtonSide, ButtonSide));
}

} // namespace sorteval
