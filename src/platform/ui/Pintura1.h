#pragma once

#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QString>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace sorteval {

// The vertical bar at the right edge of the child windows: square icon buttons, top down in
// the order they are added, and the logo at the bottom. A hidden button keeps its place, so
// every button is in the same spot in every mode; the button with the focus shows a ring. Its
// objectName is "Pintura1" and its Tag "Logo", so AsignoIconos gives it the logo picture. The
// property of a bar button that holds its key as the user reads it ("Alt+G").
inline constexpr const char* BotonAtajo = "Atajo";

class Pintura1 : public QFrame {
    Q_OBJECT
public:
    static constexpr int ButtonSide = 44;

    explicit Pintura1(QWidget* parent = nullptr);

    // A button with its tooltip and the caption it shows until AsignoIconos gives it a picture;
    // its name is its accessible name, and its key (when given) presses it while it is shown
    // (AsignoIconos adds the key to the tooltip). Pressed by its key, the button takes the
    // focus first, as a click does, so the field being left runs its leaving rules.
    QToolButton* addBarButton(const QString& name, const QString& tooltip, const QString& caption,
                              const QString& tag = {}, const QKeySequence& atajo = {});
    // One of the standard buttons of the entry windows (BtnAgregar, BtnModificar, BtnEliminar,
    // BtnTodos, btnImportar, btnDetallar, BtnSi, BtnNo, BtnSale) with its usual tooltip,
    // caption and tag.
    QToolButton* addStandardButton(const QString& name);

    // The buttons at the bottom instead, 5 pixels apart and 5 above the bar's lower edge, with no
    // logo: the bar of the report viewer.
    void alignButtonsToBottom();

    void setLogo(const QIcon& logo);
    QIcon logo() const { return m_logoIcon; }

private:
    QVBoxLayout* m_buttons;
    QLabel* m_logo;
    QIcon m_logoIcon;
};

} // namespace sorteval
