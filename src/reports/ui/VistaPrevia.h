#pragma once

#include "platform/DrawnPage.h"
#include "reports/ReportEngine.h"

#include <QAbstractScrollArea>
#include <QList>

#include <memory>

class QLabel;

namespace sorteval {

// The preview of a report: its pages one under the other, drawn only while in view and read
// from the report when drawn (a few kept for repaints). Scrolls with the arrows, Page Up/Down
// (a page), Home/End (first and last page) and the wheel; zooms with + and -, Ctrl+wheel, and
// back to the window's width with 0 or *. Its top line shows "Página N de M".
class VistaPrevia : public QAbstractScrollArea, public ReportPreview {
    Q_OBJECT
public:
    explicit VistaPrevia(QWidget* parent = nullptr);

    void showReport(std::shared_ptr<const InformeArmado> report, const QString& title,
                    const QRect& area) override;

    std::shared_ptr<const InformeArmado> report() const { return m_report; }
    // The page at the top of the view, from 0.
    int currentPage() const;
    double zoom() const { return m_zoom; }
    QString pageText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pagePixels() const;
    int pageStride() const;
    void setZoom(double zoom);
    double widthZoom() const;
    void goToPage(int page);
    void updateScrollBars();
    void updatePageLabel();
    const DrawnPage* cachedPage(int index);

    std::shared_ptr<const InformeArmado> m_report;
    QLabel* m_pagina;
    double m_zoom = 1;
    bool m_fitWidth = true;
    bool m_readFailed = false;
    QList<std::pair<int, DrawnPage>> m_cache;
};

} // namespace sorteval
