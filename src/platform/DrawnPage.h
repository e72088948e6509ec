#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace sorteval {

// One piece of text on a page. The box is in millimetres from the page's top left corner; text
// wider than the box is cut at its edge, never drawn over what lies beside it. A text with a
// least size is first made smaller, down to that size, to fit whole.
struct PageText {
    QRectF box;
    QString text;
    double pointSize = 9;
    double minPointSize = 0; // 0: never smaller than pointSize
    bool bold = false;
    // The character-cell font, whose characters all have the same width.
    bool fixedPitch = false;
    // Breaks at blanks into as many lines as its box holds instead of being cut at its edge.
    bool wrap = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A rectangle filled with one colour and outlined in black, as a chart's bars and their key are
// drawn. The colour is 0xRRGGBB.
struct FilledBox {
    QRectF box;
    quint32 rgb = 0;
};

// A page as a list of what to draw, so that the screen, a printer and a PDF file draw the same
// thing from one description. Sizes in millimetres.
struct DrawnPage {
    QSizeF size{210, 297};
    QList<FilledBox> boxes; // drawn first, under everything else
    QList<PageText> texts;
    QList<QRectF> frames;
    QList<QLineF> lines;
};

// A device that takes whole pages: a print queue or a PDF file.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    // False, with errorString(), when the device cannot start. Every page of one document has
    // the size given here.
    virtual bool begin(const QString& documentName, const QSizeF& pageSize, int copies) = 0;
    virtual bool printPage(const DrawnPage& page) = 0;
    // Finishes the document (a file appears only now, whole). False when it failed.
    virtual bool end() = 0;
    virtual QString errorString() const = 0;
};

} // namespace sorteval
