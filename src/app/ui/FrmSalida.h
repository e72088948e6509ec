#pragma once

#include <QDialog>

class QTimer;

namespace sorteval {

// The closing window: a reminder to back up, shown for about a second and a half, then the
// program ends. Nothing the user does cuts it short or cancels it.
class FrmSalida : public QDialog {
    Q_OBJECT
public:
    explicit FrmSalida(QWidget* parent = nullptr);

    // One tick of Timer1 (every 100 ms).
    void Timer1_Timer();
    // Unloads the window and ends the program.
    void Sale();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* m_timer1 = nullptr;
    int m_ticks = 0;
    bool m_leaving = false;
};

} // namespace sorteval
