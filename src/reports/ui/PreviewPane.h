#pragma once

#include "platform/DrawnPage.h"
#include "reports/ReportEngine.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QVariantList>

#include <functional>
#include <memory>

class QLabel;

namespace sorteval {

// The preview of a report: its pages one under the other, drawn only while in view and read
// from the report when drawn (a few kept for repaints). Scrolls with the arrows, Page Up/Down
// (a page), Home/End (first and last page) and the wheel; zooms with + and -, Ctrl+wheel, and
// back to the window's width with 0 or *. Its top line shows "Página N de M".
//
// A listing whose rows lead somewhere (an error to the line it names) gets a current row,
// marked: the arrows, Page Up/Down, Home and End move it, a click chooses it, and Enter or a
// double click opens it.
class PreviewPane : public QAbstractScrollArea, public ReportPreview {
    Q_OBJECT
public:
    // Given the values of the row opened, in the report's column order. Called from the
    // preview's key and mouse events: it must not throw.
    using RowOpener = std::function<void(const QVariantList& valores)>;

    explicit PreviewPane(QWidget* parent = nullptr);

    // `indicacion` joins the page line to tell the user what opening a row does.
    void setRowOpener(RowOpener abro, const QString& indicacion);
    // The current row, from 0 over the whole report.
    qint64 currentRow() const { return m_fila; }
    // The current row's place in the viewport, empty when rows are not chosen.
    QRect currentRowRect() const;

    void showReport(std::shared_ptr<const LaidOutReport> report, const QString& title,
                    const QRect& area) override;

    std::shared_ptr<const LaidOutReport> report() const { return m_report; }
    // The page at the top of the view, from 0.
    int currentPage() const;
    QString pageText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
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
    QRect sheetRect(int index) const;
    bool choosesRows() const;
    QRect rowRect(qint64 row) const;
    qint64 rowAt(const QPoint& point) const;
    void setCurrentRow(qint64 row);
    bool keyMovesRow(int key);
    void openCurrentRow();

    std::shared_ptr<const LaidOutReport> m_report;
    QLabel* m_pagina;
    double m_zoom = 1;
    bool m_fitWidth = true;
    bool m_readFailed = false;
    QList<std::pair<int, DrawnPage>> m_cache;
    RowOpener m_abro;
    QString m_indicacion;
    qint64 m_fila = 0;
};

} // namespace sorteval
