#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace sorteval {

// The vertical bar at the right edge of the child windows: square icon buttons, top down in
// the order they are added, and the logo at the bottom. Its objectName is "Pintura1" and its
// Tag "Logo", so AsignoIconos gives it the logo picture.
class Pintura1 : public QFrame {
    Q_OBJECT
public:
    static constexpr int ButtonSide = 44;

    explicit Pintura1(QWidget* parent = nullptr);

    // A button with its tooltip and the caption it shows until AsignoIconos gives it a picture.
    QToolButton* agregoBoton(const QString& name, const QString& tooltip, const QString& caption,
                             const QString& tag = {});
    // One of the standard buttons of the entry windows (BtnAgregar, BtnModificar, BtnEliminar,
    // BtnTodos, btnImportar, btnDetallar, BtnSi, BtnNo, BtnSale) with its usual tooltip,
    // caption and tag.
    QToolButton* agregoBotonEstandar(const QString& name);

    // The buttons at the bottom instead, 5 pixels apart and 5 above the bar's lower edge, with no
    // logo: the bar of the report viewer.
    void alineoBotonesAbajo();

    void setLogo(const QIcon& logo);
    QIcon logo() const { return m_logoIcon; }

private:
    QVBoxLayout* m_buttons;
    QLabel* m_logo;
    QIcon m_logoIcon;
};

} // namespace sorteval
