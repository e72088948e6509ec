#pragma once

#include "platform/DrawnPage.h"
#include "platform/Interaction.h"

#include <memory>

namespace sorteval {

// The character-cell printer: fixed-pitch lines on A4 pages, so that a listing laid out in
// columns of characters keeps them on paper. The page width in characters follows from the
// font size; a line longer than the page is cut at its edge.
class CellPrinter : public TextPrinter {
public:
    CellPrinter(std::unique_ptr<PagePrinter> device, double pointSize = 10);

    bool begin(const QString& documentName) override;
    void printLine(const QString& line) override;
    void newPage() override;
    bool end() override;
    QString errorString() const override;
    void setBold(bool bold) override;
    void setPointSize(double points) override;
    void printRule() override;
    // A remark that still does not fit the rest of the line is drawn smaller, never cut.
    void printWithRemark(const QString& cells, const QString& remark, double points) override;
    int charactersPerLine() const override;
    int linesPerPage() const;

private:
    void flushPage();
    // Starts a new page when the current one has no line left.
    void makeRoom();
    double lineHeight() const;
    double cellWidth(double points) const;
    // A text of the line being printed, from `left` millimetres, `width` wide.
    PageText cellText(const QString& text, double left, double width, double points) const;

    std::unique_ptr<PagePrinter> m_device;
    double m_pointSize;
    bool m_bold = false;
    bool m_failed = false;
    DrawnPage m_page;
    // The next line of the page, from 0.
    int m_line = 0;
};

} // namespace sorteval
