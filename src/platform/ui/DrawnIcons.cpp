/*
 * Draws the program's icons in code and puts them in an icon store under their keys. A table pairs
 * each key with a drawing function; each function is run once per size on a transparent pixmap,
 * with the painter scaled so that the same coordinates serve all sizes. The drawing functions are
 * built from shared shapes such as sheets, arrows and discs. Later strokes cover earlier ones, so
 * the order of calls within a drawing matters. Shapes leave their pen and brush set on the
 * painter, so whatever is drawn next must choose its own.
 */
#include "platform/ui/DrawnIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace sorteval {

namespace {

// Every picture is drawn on a grid of 32 by 32 units, scaled to the size asked for.
constexpr double Grid = 32;

using Drawing = void (*)(QPainter&);

const QColor Ink(40, 40, 40);
const QColor Paper(252, 252, 248);
const QColor Green(46, 150, 60);
const QColor Red(200, 40, 40);
const QColor Blue(40, 100, 190);
const QColor Orange(230, 140, 20);
const QColor Grey(120, 125, 130);
const QColor Brown(150, 95, 50);

// Round caps reach half the width past each end: a line of width 4 from 9 to 23 covers 7 to 25.
// Leave that room near the edge of the grid.
QPen pen(const QColor& color, double width) {
    QPen p(color, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A sheet with its top right corner folded.
void sheet(QPainter& p, const QRectF& r) {
    // The fold is a third of the width, so a sheet 18 wide has a corner of 6 by 6. Text near the
    // top has to stay clear of it.
    const double fold = r.width() / 3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// `top` is the height of the first line, not of a box: top 11, count 3 and step 4 give lines at
// 11, 15 and 19.
void textLines(QPainter& p, double left, double right, double top, int count, double step) {
    p.setPen(pen(Grey, 1.5));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

// A thick arrow from one point to another, its head at `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    p.setPen(pen(color, 3.5));
    p.drawLine(from, to);
    // The head is a triangle whose two back corners lie 6 units from `to`, 36 degrees to either
    // side of the shaft. For an arrow down to (16, 24) they fall at about (12.5, 19.1) and (19.5,
    // 19.1). Taking the angle from the two points lets one function serve every direction.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double head = 6;
    const double spread = std::numbers::pi / 5;
    QPolygonF tip;
    tip << to << to - QPointF(head * std::cos(angle - spread), head * std::sin(angle - spread))
        << to - QPointF(head * std::cos(angle + spread), head * std::sin(angle + spread));
    p.setBrush(color);
    p.setPen(pen(color, 1.5));
    p.drawPolygon(tip);
}

// Radius 13 around the centre leaves 3 units free on each side, enough for the rim.
void disc(QPainter& p, const QColor& color) {
    p.setPen(pen(color.darker(130), 1.5));
    p.setBrush(color);
    p.drawEllipse(QPointF(16, 16), 13, 13);
}

void addIcon(QPainter& p) {
    disc(p, Green);
    p.setPen(pen(Qt::white, 4));
    p.drawLine(QPointF(16, 9), QPointF(16, 23));
    p.drawLine(QPointF(9, 16), QPointF(23, 16));
}

void modifyIcon(QPainter& p) {
    sheet(p, QRectF(4, 3, 18, 24));
    textLines(p, 7, 17, 11, 3, 4);
    // A pencil across the sheet, its point down to the left.
    p.save();
    // From here the pencil is drawn lying along the x axis, and the turn of -45 degrees points
    // that axis up to the right. The tip at (-5, 0) lands near (14.5, 23.5) and the far end at
    // (16, 0) near (29.3, 8.7).
    p.translate(18, 20);
    p.rotate(-45);
    p.setPen(pen(Ink, 1.2));
    p.setBrush(QColor(245, 200, 50));
    p.drawRect(QRectF(0, -2.5, 13, 5));
    p.setBrush(QColor(230, 130, 150));
    p.drawRect(QRectF(13, -2.5, 3, 5));
    p.setBrush(QColor(235, 210, 170));
    p.drawPolygon(QPolygonF{QPointF(0, -2.5), QPointF(-5, 0), QPointF(0, 2.5)});
    // Undoes the shift and the turn, so that anything drawn afterwards is back on the plain grid.
    p.restore();
}

void trashCan(QPainter& p, const QRectF& body) {
    p.setPen(pen(Ink, 1.5));
    p.setBrush(QColor(190, 195, 200));
    // The can narrows by 2 units on each side towards the bottom.
    QPolygonF can{body.topLeft(), body.topRight(), QPointF(body.right() - 2, body.bottom()),
                  QPointF(body.left() + 2, body.bottom())};
    p.drawPolygon(can);
    // The lid and its handle lie above `body`, up to 5 units higher, and the lid is 2 units wider
    // on each side. The caller must leave that margin.
    p.drawRect(QRectF(body.left() - 2, body.top() - 3, body.width() + 4, 3));
    p.drawRect(QRectF(body.center().x() - 3, body.top() - 5, 6, 2));
    // For a body from 8 to 24 the ribs fall at 12, 16 and 20.
    for (double x = body.left() + 4; x < body.right() - 2; x += 4)
        p.drawLine(QPointF(x, body.top() + 3), QPointF(x, body.bottom() - 3));
}

void deleteIcon(QPainter& p) {
    trashCan(p, QRectF(8, 9, 16, 20));
}

void redCross(QPainter& p, const QRectF& r) {
    p.setPen(pen(Red, 4));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void deleteAllIcon(QPainter& p) {
    // Counts down so that the rearmost sheet, at (12, 8), is drawn first and the front one, at (4,
    // 2), covers the others.
    for (int i = 2; i >= 0; --i)
        sheet(p, QRectF(4 + i * 4, 2 + i * 3, 16, 20));
    redCross(p, QRectF(9, 11, 16, 16));
}

void tray(QPainter& p) {
    p.setPen(pen(Ink, 2));
    // An open path is still filled as if it were closed, so the brush must be off for the tray to
    // stay an outline.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(4, 19);
    path.lineTo(4, 28);
    path.lineTo(28, 28);
    path.lineTo(28, 19);
    p.drawPath(path);
}

void importIcon(QPainter& p) {
    tray(p);
    arrow(p, QPointF(16, 3), QPointF(16, 24), Blue);
}

void tableSheet(QPainter& p) {
    sheet(p, QRectF(3, 3, 19, 25));
    p.setPen(pen(Green, 1.2));
    // Rows at 11, 15.5 and 20; the next would be 24.5, past the limit.
    for (double y = 11; y <= 24; y += 4.5)
        p.drawLine(QPointF(6, y), QPointF(19, y));
    p.drawLine(QPointF(12, 9), QPointF(12, 25));
}

void exportIcon(QPainter& p) {
    tableSheet(p);
    arrow(p, QPointF(14, 18), QPointF(30, 18), Orange);
}

void pdfIcon(QPainter& p) {
    sheet(p, QRectF(5, 2, 22, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawRect(QRectF(2, 16, 24, 10));
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size in pixels goes through the painter's scale like any other length, so the letters
    // keep their proportion to the red band: 8 units are 4 pixels in a picture of 16.
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, which was switched off for the band.
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 16, 24, 10), Qt::AlignCenter, QStringLiteral("PDF"));
}

// Built from back to front: the body hides the lower edge of the paper going in, and the sheet
// coming out lies over the body. That sheet spans 8 to 24 across and 19 to 29 down, which is where
// callers add their marks.
void printer(QPainter& p) {
    p.setPen(pen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(QColor(150, 155, 160));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(8, 19, 16, 10));
    p.setBrush(Green);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

void printIcon(QPainter& p) {
    printer(p);
    textLines(p, 11, 21, 23, 2, 3);
}

void printFormIcon(QPainter& p) {
    printer(p);
    // The form's boxes on the sheet that comes out.
    p.setPen(pen(Blue, 1.2));
    // The printer ends with a green brush, which would fill the boxes.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(10, 21, 5, 3));
    p.drawRect(QRectF(17, 21, 5, 3));
    p.drawRect(QRectF(10, 25.5, 12, 2));
}

void acceptIcon(QPainter& p) {
    p.setPen(pen(Green, 5));
    p.drawPolyline(QPolygonF{QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)});
}

void cancelIcon(QPainter& p) {
    disc(p, Red);
    p.setPen(pen(Qt::white, 3.5));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void exitIcon(QPainter& p) {
    p.setPen(pen(Ink, 1.5));
    p.setBrush(QColor(230, 225, 215));
    p.drawRect(QRectF(4, 3, 16, 26));
    // The door, open into the room.
    p.setBrush(Brown);
    // The left edge stays on the frame while the free edge is set lower, from 6 to 31, which makes
    // the door seem to swing forward.
    p.drawPolygon(QPolygonF{QPointF(4, 3), QPointF(13, 6), QPointF(13, 31), QPointF(4, 29)});
    arrow(p, QPointF(15, 16), QPointF(30, 16), Green);
}

void magnifier(QPainter& p) {
    p.setPen(pen(Ink, 2.5));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.setPen(pen(Brown, 4.5));
    // The handle starts just outside the rim, which crosses the diagonal at about 18.7.
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
}

void detailIcon(QPainter& p) {
    for (int i = 0; i < 4; ++i) {
        const double y = 6 + i * 7;
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawRect(QRectF(3, y - 2, 4, 4));
        p.setPen(pen(Ink, 2));
        p.drawLine(QPointF(10, y), QPointF(29, y));
    }
}

void copyIcon(QPainter& p) {
    sheet(p, QRectF(3, 2, 16, 21));
    // Drawn second so that it covers the lower right corner of the first sheet.
    sheet(p, QRectF(12, 9, 16, 21));
    textLines(p, 15, 24, 18, 3, 3.5);
}

void gear(QPainter& p, QPointF centre, double outer) {
    const int teeth = 8;
    QPolygonF shape;
    // Sixteen corners, 22.5 degrees apart, alternate between the full radius and 0.72 of it,
    // giving eight pointed teeth. With an outer radius of 8.5 the inner corners lie at 6.12.
    for (int i = 0; i < teeth * 2; ++i) {
        const double angle = i * std::numbers::pi / teeth;
        const double radius = i % 2 == 0 ? outer : outer * 0.72;
        shape << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    p.setPen(pen(Orange.darker(140), 1.2));
    p.setBrush(Orange);
    p.drawPolygon(shape);
    // The hub is painted in the paper colour, not cut out, so it does not show what lies behind
    // the gear.
    p.setBrush(Paper);
    p.drawEllipse(centre, outer * 0.3, outer * 0.3);
}

void generateIcon(QPainter& p) {
    sheet(p, QRectF(3, 2, 19, 25));
    textLines(p, 6, 16, 11, 3, 4);
    gear(p, QPointF(22, 22), 8.5);
}

void diskette(QPainter& p) {
    p.setPen(pen(Ink, 1.5));
    p.setBrush(Blue);
    // Five corners: the top right one is cut off between (25, 3) and (29, 7).
    p.drawPolygon(
        QPolygonF{QPointF(3, 3), QPointF(25, 3), QPointF(29, 7), QPointF(29, 29), QPointF(3, 29)});
    p.setBrush(QColor(200, 205, 210));
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 17, 18, 12));
}

void disketteIcon(QPainter& p) {
    diskette(p);
    textLines(p, 9, 23, 21, 2, 4);
}

void cylinder(QPainter& p, const QColor& color) {
    p.setPen(pen(Ink, 1.5));
    p.setBrush(color);
    p.drawRect(QRectF(5, 8, 18, 18));
    // The filled ellipse hides the bottom edge of the rectangle and gives the rounded base.
    p.drawEllipse(QRectF(5, 22, 18, 7));
    p.setPen(Qt::NoPen);
    // Wipes the upper arc of the base ellipse, which would otherwise show through the side. It is
    // inset by 0.75, half the pen's width, to spare the outline.
    p.drawRect(QRectF(5.75, 20, 16.5, 5));
    p.setPen(pen(Ink, 1.5));
    // Draws the sides again down to 25.5, where the base ellipse is widest, and then the top
    // ellipse over the rectangle's upper edge.
    p.drawLine(QPointF(5, 8), QPointF(5, 25.5));
    p.drawLine(QPointF(23, 8), QPointF(23, 25.5));
    p.drawEllipse(QRectF(5, 4.5, 18, 7));
}

void backupIcon(QPainter& p) {
    cylinder(p, QColor(170, 190, 220));
    arrow(p, QPointF(27, 4), QPointF(27, 27), Green);
}

void restoreIcon(QPainter& p) {
    cylinder(p, QColor(170, 190, 220));
    // The backup arrow with its ends exchanged: up and orange here, down and green there.
    arrow(p, QPointF(27, 27), QPointF(27, 4), Orange);
}

void migrateIcon(QPainter& p) {
    sheet(p, QRectF(2, 7, 12, 16));
    sheet(p, QRectF(19, 7, 12, 16));
    arrow(p, QPointF(8, 27), QPointF(26, 27), Blue);
}

void logoIcon(QPainter& p) {
    // A lottery ball with its number.
    disc(p, QColor(20, 90, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 8, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 90, 170));
    // The text box is the square around the white spot, so centring in it centres the letter on
    // the ball.
    p.drawText(QRectF(8, 8, 16, 16), Qt::AlignCenter, QStringLiteral("S"));
}

void hardDiskIcon(QPainter& p) {
    p.setPen(pen(Ink, 1.5));
    p.setBrush(QColor(170, 175, 180));
    p.drawRoundedRect(QRectF(3, 10, 26, 13), 2, 2);
    p.setPen(pen(Grey.darker(130), 1.2));
    p.drawLine(QPointF(6, 19), QPointF(20, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawEllipse(QPointF(25, 19), 1.8, 1.8);
}

void listTextIcon(QPainter& p) {
    sheet(p, QRectF(5, 2, 22, 28));
    textLines(p, 8, 23, 10, 5, 4);
    p.setPen(pen(Ink, 2));
    // The heading stops at 17, before the fold, which begins at about 19.7. The lines below start
    // at 10, just under the fold's lower edge.
    p.drawLine(QPointF(8, 6.5), QPointF(17, 6.5));
}

// One entry of the table: the text the store is asked for and the function that paints its
// picture. Several entries may point to the same function.
struct Picture {
    const char* key;
    Drawing draw;
};

// The keys that name one command share its picture ("Todos", "ET", "Eliminar Todos").
constexpr Picture Pictures[] = {
    {"Agregar", addIcon},
    {"Modificar", modifyIcon},
    {"Eliminar", deleteIcon},
    {"Todos", deleteAllIcon},
    {"ET", deleteAllIcon},
    {"Eliminar Todos", deleteAllIcon},
    {"Importar", importIcon},
    {"Exportar", exportIcon},
    {"Guardar PDF", pdfIcon},
    {"Imprimir", printIcon},
    {"Imprimir Formulario", printFormIcon},
    {"Aceptar", acceptIcon},
    {"Cancelar", cancelIcon},
    {"Salir", exitIcon},
    {"consultar", magnifier},
    {"detallar", detailIcon},
    {"Copiar", copyIcon},
    {"Generar", generateIcon},
    {"Generar Disquete / Archivos", disketteIcon},
    {"backup", backupIcon},
    {"restore", restoreIcon},
    {"migrar", migrateIcon},
    {"Logo", logoIcon},
    {"Disco", hardDiskIcon},
    {"lt", listTextIcon},
};

QPixmap rendered(Drawing draw, int side) {
    QPixmap pixmap(side, side);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Grid is a double, so the division keeps its fraction: side 16 gives a scale of 0.5. Drawing
    // functions rely on this and never see the real size.
    painter.scale(side / Grid, side / Grid);
    draw(painter);
    return pixmap;
}

} // namespace

// Pixmaps need a running GUI application, so call this after the application object exists.
void addDrawnIcons(IconStore& store) {
    for (const Picture& picture : Pictures) {
        // The sizes the bars, menus and the window's title ask for; others are scaled from
        // the nearest. A disabled button's grey picture is made from these by the style.
        QIcon icon;
        // The picture is painted afresh at each size, which keeps its edges sharper than shrinking
        // one large picture.
        for (const int side : {16, 22, 24, 32, 48, 64})
            icon.addPixmap(rendered(picture.draw, side));
        store.add(QString::fromUtf8(picture.key), icon);
    }
}

} // namespace sorteval
