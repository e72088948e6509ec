#pragma once

#include <QImage>
#include <QWidget>

namespace sorteval {

// A picture box that keeps what was drawn on it (an image the size of the box) and shows it.
class PercentageBox : public QWidget {
    Q_OBJECT
public:
    explicit PercentageBox(QWidget* parent = nullptr);

    QImage& canvas() { return m_canvas; }
    const QImage& canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_canvas;
};

// Clears the box, writes `percentage` as "###%" centred, and inverts the box from its left
// edge to the percentage, the part of the text inside the bar included.
void DibujoPorcentaje(PercentageBox* box, double percentage);

} // namespace sorteval
