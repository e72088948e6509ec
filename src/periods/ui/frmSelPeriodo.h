#pragma once

#include <QWidget>

#include <functional>

namespace sorteval {

// The data menus of the main window that the period window enables and disables.
struct PeriodMenus {
    std::function<void(bool)> setDetalleEnabled;   // m1 "&Detalle"
    std::function<void(bool)> setSujetosEnabled;   // m11 "Sujetos Informados"
    std::function<void(bool)> setListarEnabled;    // m13 "Listar información ingresada"
};

class frmSelPeriodo : public QWidget {
    Q_OBJECT
public:
    explicit frmSelPeriodo(PeriodMenus menus, QWidget* parent = nullptr);
};

} // namespace sorteval
