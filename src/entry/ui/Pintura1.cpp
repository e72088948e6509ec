/*
 * Builds a narrow vertical strip of square buttons with a logo underneath. Buttons stack in the
 * order in which they are added, and a stretch between them and the logo keeps the logo at the
 * bottom. A standard button is looked up by name in a constant table, and both ways of adding one
 * end in agregoBoton, which sets its look, its texts and its handling of Enter.
 */
#include "entry/ui/Pintura1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

struct StandardButton {
    const char* name;
    const char* tooltip;
    const char* caption;
    const char* tag;
};

constexpr StandardButton StandardButtons[] = {
    {"BtnAgregar", "Agregar", "Ag", ""},    {"BtnModificar", "Modificar", "Mod", ""},
    {"BtnEliminar", "Eliminar", "Eli", ""}, {"BtnTodos", "Todos", "All", ""},
    {"btnImportar", "Importar", "Imp", ""}, {"btnDetallar", "Detallar", "Itms", "detallar"},
    {"BtnSi", "Aceptar", "Si", ""},         {"BtnNo", "Cancelar", "No", ""},
    {"BtnSale", "Salir", "Salir", ""},
};

// Enter presses the button that has the focus, as on the system's own command buttons; the
// button itself answers only to the space bar.
class EnterPulsa : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // The cast holds because agregoBoton installs this filter on tool buttons alone. Returning
        // true afterwards keeps the key press from reaching the button or travelling on to its
        // parents.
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
    // The 12 extra pixels are the two side margins of 6 set on the layout below, so the two values
    // change together.
    setFixedWidth(ButtonSide + 12);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_buttons->setSpacing(4);
    layout->addLayout(m_buttons);
    layout->addStretch();
    m_logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_logo);
}

QToolButton* Pintura1::agregoBoton(const QString& name, const QString& tooltip,
                                   const QString& caption, const QString& tag) {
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
    // With this style the caption is drawn only while the button has no icon.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The button owns its filter, which is deleted with it.
    button->installEventFilter(new EnterPulsa(button));
    m_buttons->addWidget(button);
    return button;
}

QToolButton* Pintura1::agregoBotonEstandar(const QString& name) {
    for (const StandardButton& standard : StandardButtons) {
        if (name == QLatin1String(standard.name))
            return agregoBoton(name, QString::fromUtf8(standard.tooltip),
                               QString::fromUtf8(standard.caption),
                               QString::fromUtf8(standard.tag));
    }
    // A name outside the table still gives a button, with the name as its caption and no tooltip
    // or tag.
    return agregoBoton(name, {}, name);
}

void Pintura1::setLogo(const QIcon& logo) {
    m_logoIcon = logo;
    m_logo->setPixmap(logo.isNull() ? QPixmap() : logo.pixmap(ButtonSide, ButtonSide));
}

} // namespace sorteval
