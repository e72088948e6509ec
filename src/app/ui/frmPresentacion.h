#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QTimer;

namespace sorteval {

// The splash window: about five seconds with a sliding "Cargando contribuyente ..." label,
// then `next` (the main window) takes over.
class frmPresentacion : public QDialog {
    Q_OBJECT
public:
    explicit frmPresentacion(std::function<void()> next, QWidget* parent = nullptr);

    // One tick of Timer1 (every 100 ms).
    void Timer1_Timer();
    // Unloads the splash and hands over to the main window.
    void Sale();

    int label4LeftTwips() const { return m_label4Left; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    void runActivationStep();
    QLabel* addLabel(const char* name, const QString& text, int leftTwips, int topTwips,
                     int pointSize, bool bold, const QColor& color);

    std::function<void()> m_next;
    QTimer* m_timer1 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label6 = nullptr;
    int m_ticks = 0;
    int m_label4Left = 0;
    bool m_gone = false;
};

} // namespace sorteval
