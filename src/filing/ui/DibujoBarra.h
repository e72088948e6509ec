#pragma once

#include <QWidget>

class QLabel;

namespace sorteval {

// The progress strip of the generation window: the percentage label `lblPorcentaje` laid over
// the blue shape `Shape1`, both starting at the same left edge, prepared as the window prepares
// them at load (empty caption, centred black text, shape of width 0).
class PercentageBar : public QWidget {
    Q_OBJECT
public:
    explicit PercentageBar(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QWidget* shape() const { return m_shape; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label;
    QWidget* m_shape;
};

// Draws `percentage` on the window's `lblPorcentaje` and `Shape1`: the caption as "###%", the
// shape's width that share of the label's, the text white from 45 on. A percentage outside 0
// to 100 beeps and changes nothing (false).
bool DibujoBarra(double percentage, QWidget* window);

} // namespace sorteval
