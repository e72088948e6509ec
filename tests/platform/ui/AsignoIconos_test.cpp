/*
 * Checks how AsignoIconos dresses a window from an IconStore, and that the program's own store,
 * imgIconos(), has a distinct picture for each command. The first test builds a window with bar
 * buttons, push buttons, a check box and labels, runs the assignment once and then inspects each
 * control. The second repeats it with an empty store. The third works on the pictures alone,
 * comparing their pixels.
 */
#include "platform/ui/AsignoIconos.h"
#include "platform/ui/imgIconos.h"
#include "platform/ui/Pintura1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// Gives each key an icon of its own. Copies of a QIcon share its cacheKey, so the tests can tell
// which stored icon a control received without comparing pixels.
QIcon solidIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

TEST(AsignoIconos, PicturesCaptionsTooltipsAndHiddenButtons) {
    IconStore store;
    store.add(QStringLiteral("Agregar"), solidIcon(Qt::red));
    store.add(QStringLiteral("Todos"), solidIcon(Qt::green));
    // This key is lower case on purpose: the tooltip Detallar does not match it, so the button
    // below has to reach it through its tag.
    store.add(QStringLiteral("detallar"), solidIcon(Qt::blue));
    store.add(QStringLiteral("Logo"), solidIcon(Qt::yellow));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new Pintura1(&window);
    layout->addWidget(bar);
    struct Case {
        const char* name;
        const char* tooltip;
        const char* caption;
        const char* tag;
        const char* expectedIcon; // key, or "" for no picture
        const char* expectedCaption;
        const char* expectedTooltip;
    };
    const Case cases[] = {
        {"BtnAgregar", "Agregar", "Ag", "", "Agregar", "", "Agregar"},
        {"btnDetallar", "Detallar", "Itms", "detallar", "detallar", "", "Detallar"},
        {"BtnTodos", "Todos", "All", "", "Todos", "", "Eliminar Todos"},
        {"BtnRaro", "Ninguno", "Rr", "", "", "", "Ninguno"},
        {"BtnTagRaro", "Ninguno", "Tr", "tampoco", "", "", "Ninguno"},
        {"BtnCarpeta", "Crear carpeta", "Crear carpeta", "", "", "Crear carpeta", "Crear carpeta"},
        {"BtnExaminar", "Examinar", "...", "Agregar", "Agregar", "...", "Examinar"},
    };
    for (const Case& c : cases)
        bar->addBarButton(QString::fromUtf8(c.name), QString::fromUtf8(c.tooltip),
                          QString::fromUtf8(c.caption), QString::fromUtf8(c.tag));
    // A push button with neither tooltip nor tag, which the assignment is expected to hide and
    // disable.
    auto* plain = new QPushButton(QStringLiteral("Formato"), &window);
    layout->addWidget(plain);
    auto* pushWithTip = new QPushButton(QStringLiteral("Ag"), &window);
    pushWithTip->setToolTip(QStringLiteral("Agregar"));
    layout->addWidget(pushWithTip);
    // It lacks a tooltip like the push button above, but a check box must stay visible and keep
    // its text.
    auto* check = new QCheckBox(QStringLiteral("Sin tooltip"), &window);
    layout->addWidget(check);
    // The label asks for its picture through the dynamic property Tag; the label after it has no
    // tag and must keep its text.
    auto* logo = new QLabel(&window);
    logo->setProperty("Tag", QStringLiteral("Logo"));
    logo->resize(20, 20);
    layout->addWidget(logo);
    auto* other = new QLabel(QStringLiteral("texto"), &window);
    layout->addWidget(other);
    // The window has to be shown before the checks, because isVisible() is false for any child of
    // a hidden window and the buttons expected to stay could not be told from the hidden one.
    window.show();

    AsignoIconos(&window, store);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = bar->findChild<QToolButton*>(QString::fromUtf8(c.name));
        ASSERT_NE(button, nullptr);
        const QString key = QString::fromUtf8(c.expectedIcon);
        if (key.isEmpty()) {
            EXPECT_TRUE(button->icon().isNull());
        } else {
            // Equal cache keys mean the button holds the stored icon itself, not merely one that
            // looks like it.
            EXPECT_EQ(button->icon().cacheKey(), store.find(key)->cacheKey());
        }
        EXPECT_EQ(button->text(), QString::fromUtf8(c.expectedCaption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.expectedTooltip));
        // Bar buttons stay usable even when no picture was found for them, unlike the plain push
        // button checked below.
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
    }
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_EQ(pushWithTip->icon().cacheKey(), store.find(QStringLiteral("Agregar"))->cacheKey());
    EXPECT_TRUE(pushWithTip->text().isEmpty());
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->text(), QStringLiteral("Sin tooltip"));
    // The Logo key serves two places: the bar's own logo and the label tagged with it.
    EXPECT_EQ(bar->logo().cacheKey(), store.find(QStringLiteral("Logo"))->cacheKey());
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(other->text(), QStringLiteral("texto"));
}

TEST(AsignoIconos, StoreWithoutLogoLeavesTheBarWithoutPicture) {
    QWidget window;
    auto* bar = new Pintura1(&window);
    bar->addStandardButton(QStringLiteral("BtnSale"));
    // With nothing in the store the assignment must still run through, leaving null icons and no
    // caption on the standard button.
    AsignoIconos(&window, IconStore());
    EXPECT_TRUE(bar->logo().isNull());
    auto* exit = bar->findChild<QToolButton*>(QStringLiteral("BtnSale"));
    EXPECT_TRUE(exit->icon().isNull());
    EXPECT_TRUE(exit->text().isEmpty());
}

TEST(imgIconos, EveryKeyOfTheProgramHasAPictureOfItsCommand) {
    // Keys are matched letter for letter, so the mixed capitals here are part of the data. A new
    // key belongs in this list to be covered by the test.
    const char* keys[] = {"Agregar",
                          "ET",
                          "Eliminar Todos",
                          "Exportar",
                          "Guardar PDF",
                          "Modificar",
                          "Eliminar",
                          "Imprimir",
                          "Aceptar",
                          "Cancelar",
                          "Salir",
                          "consultar",
                          "detallar",
                          "Importar",
                          "Copiar",
                          "Generar",
                          "Generar Disquete / Archivos",
                          "Imprimir Formulario",
                          "backup",
                          "restore",
                          "migrar",
                          "Logo",
                          "Disco",
                          "Todos",
                          "lt"};
    // Each command its own picture; the keys of delete-all are one command.
    const QStringList oneCommand = {QStringLiteral("ET"), QStringLiteral("Eliminar Todos"),
                                    QStringLiteral("Todos")};
    // Holds the pictures already seen. Each new one is compared with all before it, so every pair
    // is met once: 25 keys make 25 x 24 / 2 = 300 comparisons.
    QList<std::pair<QString, QImage>> pictures;
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const std::optional<QIcon> icon = imgIconos().find(QString::fromUtf8(key));
        // Stops the test here when a key is missing, since the next lines dereference the
        // optional.
        ASSERT_TRUE(icon.has_value());
        EXPECT_FALSE(icon->pixmap(32, 32).isNull());
        // Rendering every icon at the same 32 x 32 lets QImage compare them pixel by pixel.
        const QImage picture = icon->pixmap(32, 32).toImage();
        for (const auto& [other, drawn] : pictures) {
            const bool same = oneCommand.contains(other) && oneCommand.contains(QLatin1String(key));
            EXPECT_EQ(drawn == picture, same) << other.toStdString();
        }
        pictures.append({QString::fromUtf8(key), picture});
    }
    // Only the lower-case detallar is a key; a lookup that ignored case would fail here.
    EXPECT_FALSE(imgIconos().contains(QStringLiteral("Detallar")));
}
