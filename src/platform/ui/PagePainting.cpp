#include "platform/ui/PagePainting.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace sorteval {

QFont fontOf(const PageText& text, double zoom) {
    QFont font(text.fixedPitch ? QStringLiteral("DejaVu Sans Mono")
                               : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(text.fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    font.setPointSizeF(text.pointSize * zoom);
    font.setBold(text.bold);
    return font;
}

QString cutToWidth(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    return cutToWidth(text, QFontMetricsF(font, device), width);
}

namespace {

// The longest beginning that fits and its width (each measure shapes the text, so it is done
// as few times as possible: once for a text that fits).
std::pair<QString, double> fitted(const QString& text, const QFontMetricsF& metrics, double width) {
    const double whole = metrics.horizontalAdvance(text);
    if (whole <= width)
        return {text, whole};
    qsizetype fits = 0;
    double fitsWidth = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        const double advance = metrics.horizontalAdvance(text.left(middle));
        if (advance <= width) {
            fits = middle;
            fitsWidth = advance;
        } else {
            tooLong = middle;
        }
    }
    return {text.left(fits), fitsWidth};
}

} // namespace

QString cutToWidth(const QString& text, const QFontMetricsF& metrics, double width) {
    return fitted(text, metrics, width).first;
}

namespace {

// A page uses a handful of styles; their fonts and metrics are made once per page, not once
// per text (a listing page has hundreds).
struct Style {
    double pointSize;
    bool bold;
    bool fixedPitch;
    QFont font;
    QFontMetricsF metrics;
};

const Style& styleOf(QList<Style>& styles, const PageText& text, double zoom,
                     QPaintDevice* device) {
    // Most texts keep their size: their style is found before any shrinking is measured.
    for (const Style& style : styles) {
        if (style.pointSize == text.pointSize && style.bold == text.bold &&
            style.fixedPitch == text.fixedPitch)
            return style;
    }
    const QFont font = fontOf(text, zoom);
    styles.append({text.pointSize, text.bold, text.fixedPitch, font, QFontMetricsF(font, device)});
    return styles.last();
}

// Where the text starts on its baseline: aligned in the box across, centred down.
QPointF origin(const QRectF& box, Qt::Alignment alignment, double width,
               const QFontMetricsF& metrics) {
    double x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    const double y = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    return {x, y};
}

// The text at the size where it fits the width whole, when it may shrink; a font's widths grow
// with its size almost in proportion, so one measure gives the size and a second confirms it.
PageText shrunk(QList<Style>& styles, const PageText& text, double zoom, QPaintDevice* device,
                double width) {
    // Below this a printed text cannot be read, whatever a report file asks.
    const double least = std::max(text.minPointSize, 4.0);
    if (text.minPointSize <= 0 || least >= text.pointSize)
        return text;
    const double whole = styleOf(styles, text, zoom, device).metrics.horizontalAdvance(text.text);
    if (whole <= width)
        return text;
    PageText smaller = text;
    smaller.pointSize = std::max(least, text.pointSize * width / whole);
    for (int step = 0; step < 8 && smaller.pointSize > least; ++step) {
        const QFontMetricsF& metrics = styleOf(styles, smaller, zoom, device).metrics;
        if (metrics.horizontalAdvance(text.text) <= width)
            break;
        smaller.pointSize = std::max(least, smaller.pointSize * 0.97);
    }
    return smaller;
}

// What a text draws in a box width pixels wide: its style, shrunk when it may, and the part of
// it that fits with that part's width. The paint and fittedText both come here, so what a test
// measures is what is drawn. The style lives in styles until the next one is added.
struct Drawn {
    const Style& style;
    QString shown;
    double width;
};

Drawn drawn(QList<Style>& styles, const PageText& text, double zoom, QPaintDevice* device,
            double width) {
    // The style lives in styles; the shrunk text is named all the same, since GCC 14 takes a
    // reference returned by a call given a temporary for one into that temporary.
    const PageText fitting = shrunk(styles, text, zoom, device, width);
    const Style& style = styleOf(styles, fitting, zoom, device);
    auto [shown, shownWidth] = fitted(text.text, style.metrics, width);
    return {style, std::move(shown), shownWidth};
}

// The text broken at blanks into lines no wider than width (the blanks of a line kept); a
// word wider than a line is cut into pieces that fit.
QStringList brokenLines(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    QString line;
    bool started = false;
    for (const QString& word : text.split(u' ')) {
        const QString candidate = started ? line + u' ' + word : word;
        if (metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
            started = true;
            continue;
        }
        if (started)
            lines << line;
        QString rest = word;
        while (metrics.horizontalAdvance(rest) > width) {
            const QString piece = fitted(rest, metrics, width).first;
            if (piece.isEmpty())
                return lines;
            lines << piece;
            rest = rest.mid(piece.size());
        }
        line = rest;
        started = true;
    }
    if (started && !line.isEmpty())
        lines << line;
    return lines;
}

// A wrapping text: the size at which its lines fit the box's height (no smaller than its least
// size), and the lines drawn, as many as the box holds at that size.
struct Wrapped {
    double pointSize;
    QStringList lines;
};

Wrapped wrapped(QList<Style>& styles, const PageText& text, double zoom, QPaintDevice* device,
                const QRectF& box) {
    const double least = text.minPointSize > 0 ? std::max(text.minPointSize, 4.0) : text.pointSize;
    PageText sized = text;
    QStringList lines;
    double spacing = 0;
    for (int step = 0; step < 24; ++step) {
        const QFontMetricsF& metrics = styleOf(styles, sized, zoom, device).metrics;
        lines = brokenLines(text.text, metrics, box.width());
        spacing = metrics.lineSpacing();
        if (lines.size() * spacing <= box.height() || sized.pointSize <= least)
            break;
        sized.pointSize = std::max(least, sized.pointSize * 0.93);
    }
    const qsizetype held = std::max<qsizetype>(1, qsizetype(box.height() / spacing));
    return {sized.pointSize, lines.mid(0, held)};
}

void paintWrapped(QPainter& painter, QList<Style>& styles, const PageText& text, double zoom,
                  const QRectF& box) {
    const Wrapped result = wrapped(styles, text, zoom, painter.device(), box);
    PageText sized = text;
    sized.pointSize = result.pointSize;
    const Style& style = styleOf(styles, sized, zoom, painter.device());
    painter.setFont(style.font);
    const double spacing = style.metrics.lineSpacing();
    double top = box.center().y() - result.lines.size() * spacing / 2;
    for (const QString& line : result.lines) {
        const QRectF band(box.left(), top, box.width(), spacing);
        painter.drawText(
            origin(band, text.alignment, style.metrics.horizontalAdvance(line), style.metrics),
            line);
        top += spacing;
    }
}

} // namespace

QStringList fittedLines(const PageText& text, QPaintDevice* device, double zoom) {
    const double dotsPerMm = device->logicalDpiX() / 25.4 * zoom;
    const QRectF box(0, 0, text.box.width() * dotsPerMm, text.box.height() * dotsPerMm);
    QList<Style> styles;
    return wrapped(styles, text, zoom, device, box).lines;
}

PageText fittedText(const PageText& text, QPaintDevice* device, double zoom) {
    const double width = text.box.width() * device->logicalDpiX() / 25.4 * zoom;
    QList<Style> styles;
    const Drawn result = drawn(styles, text, zoom, device, width);
    PageText shown = text;
    shown.pointSize = result.style.pointSize;
    shown.text = result.shown;
    return shown;
}

void paintPage(QPainter& painter, const DrawnPage& page, double zoom) {
    QPaintDevice* device = painter.device();
    const double dotsPerMm = device->logicalDpiX() / 25.4 * zoom;
    const auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setWidthF(qMax(1.0, 0.25 * dotsPerMm));
    // A fine outline keeps two neighbouring colours apart, even on a grey printout.
    QPen outline(Qt::black);
    outline.setWidthF(qMax(1.0, 0.1 * dotsPerMm));
    painter.setPen(outline);
    for (const FilledBox& filled : page.boxes) {
        painter.setBrush(QColor(QRgb(filled.rgb)));
        painter.drawRect(toDevice(filled.box));
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& frame : page.frames)
        painter.drawRect(toDevice(frame));
    for (const QLineF& line : page.lines)
        painter.drawLine(QLineF(line.p1() * dotsPerMm, line.p2() * dotsPerMm));
    QList<Style> styles;
    // By value: a new style may move the list's elements, so an address would not say which
    // font the painter holds.
    std::optional<QFont> current;
    for (const PageText& text : page.texts) {
        if (text.text.isEmpty())
            continue;
        const QRectF box = toDevice(text.box);
        if (text.wrap) {
            paintWrapped(painter, styles, text, zoom, box);
            current.reset();
            continue;
        }
        const Drawn shown = drawn(styles, text, zoom, device, box.width());
        if (current != shown.style.font) {
            painter.setFont(shown.style.font);
            current = shown.style.font;
        }
        painter.drawText(origin(box, text.alignment, shown.width, shown.style.metrics),
                         shown.shown);
    }
    painter.restore();
}

} // namespace sorteval
