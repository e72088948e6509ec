/*
 * Shared helpers for the entry windows: clearing fields, selecting text, shrinking and restoring a
 * window, choosing combo entries, and setting up and watching grids. Extra behaviour is attached
 * from outside through event filters and a delegate owned by the widget they serve, so callers
 * keep no pointer to them. Grids have an order: prepareGrid sets the model, and watchGrid relies
 * on the selection model that comes with it. OcultoVentana works in pairs, with the window's size
 * limits kept on the window between the two calls.
 */
#include "entry/ui/mdlRutinasUi.h"

#include "data/DatabaseHelpers.h"
#include "data/QueryModel.h"
#include "entry/ui/KeyFilters.h"
#include "platform/Format.h"
#include "platform/ui/Twips.h"
#include "session/SessionContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>

namespace sorteval {

namespace {

const char* const CollapsedLimits = "OcultoVentana.limites";

// Works through the text property, so it serves different kinds of field without naming them.
// Labels and buttons have that property too and are passed over, or they would lose their
// captions.
bool clearText(QWidget* widget) {
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
        return false;
    const QMetaObject* meta = widget->metaObject();
    const int index = meta->indexOfProperty("text");
    if (index < 0 || !meta->property(index).isWritable())
        return false;
    widget->setProperty("text", QString());
    return true;
}

class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A message box handing the focus back is no entering: what the user typed keeps its
        // caret, so the next key goes on from there instead of replacing the whole text.
        if (event->type() == QEvent::FocusIn &&
            movesBetweenControls(static_cast<const QFocusEvent*>(event))) {
            // Deferred: a mouse click that brought the focus would place the caret afterwards
            // and undo the selection.
            auto* box = static_cast<QLineEdit*>(watched);
            // box is the timer's context object, so the call is dropped if the box is destroyed
            // first; the focus is checked again because it may have moved on by then.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    SeleccionoTexto(box);
            });
        }
        return false;
    }
};

// The grids' narrow fixed first column: a row marker without text.
class FixedColumn : public QHeaderView {
public:
    explicit FixedColumn(QWidget* parent)
        : QHeaderView(Qt::Vertical, parent) {}

protected:
    // The option gets no text, so the row labels of the model are not drawn; the style paints just
    // the empty section.
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = section;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    }
};

class GridFocusWatch : public QObject {
public:
    GridFocusWatch(QObject* parent, std::function<void()> handler)
        : QObject(parent)
        , m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

// Ctrl+End goes to the last row of the grid's query, not only to the last one read so far: the
// rows up to it are read first, in one read (a read that fails stops it, as scrolling does).
constexpr char CtrlEndInstalled[] = "CtrlEndReadsToTheEnd";

class ControlEndReadsToTheEnd : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_End || !(key->modifiers() & Qt::ControlModifier))
            return false;
        // rowIds counts the rows of the whole query, so with 500 of them the rows up to index 499
        // are fetched. The false returned below lets the grid make its own move to the end once
        // they are there.
        if (auto* model = qobject_cast<QueryModel*>(static_cast<QTableView*>(watched)->model()))
            model->fetchUpTo(int(model->rowIds().size()) - 1);
        return false;
    }
};

class GroupedAmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        QString texto = value.toString();
        texto.replace(session().DecimalSeparator, QStringLiteral("."));
        bool esNumero = false;
        const double importe = texto.toDouble(&esNumero);
        return esNumero ? Format(importe, QStringLiteral("#,##0.00"))
                        : QStyledItemDelegate::displayText(value, locale);
    }
};

int fixedColumnWidth() {
    // At 96 dots per inch 50 twips are little more than 3 pixels, so the minimum of 8 applies
    // there.
    return qMax(8, twipsToPixels(50));
}

// As wide as the heading written with its trailing blanks up to its width in characters, as
// the program's grids size a column to its heading text.
int columnWidthFor(const QTableView* grid, const GridColumnLayout& columna) {
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    // The heading CUIT with a width of 20 characters gets 16 blanks; a heading longer than its
    // width gets none.
    const qsizetype blancos = qMax<qsizetype>(0, columna.anchoCaracteres - columna.titulo.size());
    return metrics.horizontalAdvance(columna.titulo + QString(blancos, u' ')) + 8;
}

// Never narrower than the heading itself with the header's margins, once the grid has it.
int columnWidthFor(const QTableView* grid, const QList<GridColumnLayout>& columnas, int i) {
    const QHeaderView* header = grid->horizontalHeader();
    const int propio = columnWidthFor(grid, columnas.at(i));
    return i < header->count() ? qMax(propio, header->sectionSizeHint(i)) : propio;
}

} // namespace

void LimpioControles(QWidget* window) {
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    // Check boxes need their own branch because clearText passes over buttons. findChildren goes
    // down through nested frames, so their controls are cleared too.
    for (QWidget* control : controls) {
        if (auto* check = qobject_cast<QCheckBox*>(control))
            check->setChecked(false);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentIndex(-1);
        else
            clearText(control);
    }
}

void showLengthLimit(QLineEdit* box) {
    const QString limite = QStringLiteral("Hasta %1 caracteres").arg(box->maxLength());
    // The limit is appended to the existing tooltip, so set the tooltip and the maximum length
    // before the call, and call once for a box.
    box->setToolTip(box->toolTip().isEmpty() ? limite
                                             : box->toolTip() + QStringLiteral(" - ") + limite);
}

void SeleccionoTexto(QLineEdit* box) {
    box->setSelection(0, box->text().length());
}

void focusForCorrection(QWidget* field) {
    field->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(field))
        SeleccionoTexto(box);
}

void installSelectOnFocus(QLineEdit* box) {
    box->installEventFilter(new SelectOnFocus(box));
}

void OcultoVentana(bool flag, QWidget* window, int& height, int& width, int& top, int& left) {
    QLayout* layout = window->layout();
    if (flag) {
        height = window->height();
        width = window->width();
        top = window->y();
        left = window->x();
        // The window's layout would hold it at its minimum (or fixed) size; its limits are
        // kept on the window so that restoring gives it back exactly as it was.
        window->setProperty(CollapsedLimits,
                            QVariantList{window->minimumSize(), window->maximumSize(),
                                         layout ? int(layout->sizeConstraint()) : -1});
        if (layout)
            layout->setSizeConstraint(QLayout::SetNoConstraint);
        window->setMinimumSize(1, 1);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QRect screen =
            (window->screen() ? window->screen() : QGuiApplication::primaryScreen())->geometry();
        window->resize(0, 0);
        window->move(screen.width() / 2, screen.height() / 2);
        return;
    }
    const QVariantList limits = window->property(CollapsedLimits).toList();
    // The list has three parts only after a shrinking call; without one the limits are left alone.
    // A layout value of -1 means the window had no layout. The limits go back before the size, and
    // the property is cleared so that they are not applied twice.
    if (limits.size() == 3) {
        window->setMinimumSize(limits[0].toSize());
        window->setMaximumSize(limits[1].toSize());
        if (layout && limits[2].toInt() >= 0)
            layout->setSizeConstraint(static_cast<QLayout::SizeConstraint>(limits[2].toInt()));
        window->setProperty(CollapsedLimits, QVariant());
    }
    window->resize(width, height);
    window->move(left, top);
}

void SeleccionoCombo(QComboBox* combo, const QString& code, int length) {
    // Deselecting first means that an unknown code ends with no selection. The comparison is by
    // text after trimming: 007 finds an entry starting with 007, but 7 does not.
    combo->setCurrentIndex(-1);
    const QString wanted = code.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(length).trimmed() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void LlenoCombo(QComboBox* combo, const QString& select) {
    combo->clear();
    combo->addItems(comboItems(select));
}

QList<GridColumnLayout> columnsFromFormat(const QString& formato) {
    QList<GridColumnLayout> columnas;
    const QStringList segments = formato.split(u'|');
    // Starts at 1 because the first segment is not turned into a column. For |^CUIT   |>Importe
    // the result is CUIT, centred, 7 characters wide with its three blanks, and Importe, right
    // aligned, 7 wide.
    for (qsizetype i = 1; i < segments.size(); ++i) {
        QString text = segments.at(i);
        Qt::Alignment alignment = Qt::AlignLeft;
        if (text.startsWith(u'^'))
            alignment = Qt::AlignHCenter;
        else if (text.startsWith(u'>'))
            alignment = Qt::AlignRight;
        if (text.startsWith(u'^') || text.startsWith(u'<') || text.startsWith(u'>'))
            text.remove(0, 1);
        columnas.append(
            {text.trimmed(), alignment | Qt::AlignVCenter, static_cast<int>(text.size())});
    }
    return columnas;
}

void prepareGrid(QTableView* grid, QueryModel* model, const QList<GridColumnLayout>& columnas) {
    // A new model brings a new selection model, so watchGrid has to be called after this point.
    if (grid->model() != model)
        grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control: a grid of whole rows has no cells to walk.
    grid->setTabKeyNavigation(false);
    if (!grid->property(CtrlEndInstalled).toBool()) {
        grid->installEventFilter(new ControlEndReadsToTheEnd(grid));
        grid->setProperty(CtrlEndInstalled, true);
    }
    // FixedColumn has no Q_OBJECT, so qobject_cast could not tell it from a plain header. The test
    // keeps repeated calls from replacing the header.
    if (!dynamic_cast<FixedColumn*>(grid->verticalHeader())) {
        grid->setVerticalHeader(new FixedColumn(grid));
        // A header put into a grid already on screen would stay hidden.
        grid->verticalHeader()->show();
    }
    QHeaderView* fixed = grid->verticalHeader();
    fixed->setSectionResizeMode(QHeaderView::Fixed);
    fixed->setFixedWidth(fixedColumnWidth());
    fixed->setDefaultSectionSize(grid->fontMetrics().height() + 6);

    QStringList headers;
    for (const GridColumnLayout& columna : columnas)
        headers.append(columna.titulo);
    // The headings go in before the widths are computed, since columnWidthFor asks the header for
    // the size its headings need.
    model->setHeaders(headers);
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        model->setAlignment(static_cast<int>(i), columnas.at(i).alineacion);
        grid->setColumnWidth(static_cast<int>(i), columnWidthFor(grid, columnas, int(i)));
    }
}

int neededGridWidth(const QTableView* grid, const QList<GridColumnLayout>& columnas) {
    int ancho = 2 * grid->frameWidth() + fixedColumnWidth() +
                grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int i = 0; i < columnas.size(); ++i)
        ancho += columnWidthFor(grid, columnas, i);
    return ancho;
}

void showGroupedAmounts(QTableView* grid, int columna) {
    grid->setItemDelegateForColumn(columna, new GroupedAmountDelegate(grid));
}

// A click that also brings the focus runs the handler twice, so the handler must bear repeated
// calls.
void watchGridFocus(QTableView* grid, std::function<void()> handler) {
    grid->installEventFilter(new GridFocusWatch(grid, handler));
    QObject::connect(grid, &QAbstractItemView::clicked, grid, [handler] { handler(); });
}

void watchGrid(QTableView* grid, std::function<void()> handler) {
    watchGridFocus(grid, handler);
    if (grid->selectionModel())
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                         [handler] { handler(); });
}

void walkColumns(QTableView* grid, int row) {
    QAbstractItemModel* model = grid->model();
    grid->setFocus(Qt::OtherFocusReason);
    if (!model || model->rowCount() == 0 || model->columnCount() == 0)
        return;
    if (row < 0 || row >= model->rowCount())
        row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    // Going to the last column and back to the first makes the current cell change even if it was
    // already the first of this row, provided the grid has more than one column, so handlers from
    // watchGrid run.
    grid->setCurrentIndex(model->index(row, model->columnCount() - 1));
    grid->setCurrentIndex(model->index(row, 0));
    grid->scrollTo(model->index(row, 0));
}

} // namespace sorteval
