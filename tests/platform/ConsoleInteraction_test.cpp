#include "platform/Interaction.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace sorteval {
namespace {

// What the console shows for one box: standard error captured while it is written.
QString consoleLine(const QString& title, const QString& text) {
    QTemporaryFile captured;
    EXPECT_TRUE(captured.open());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(captured.handle(), STDERR_FILENO);
    ConsoleInteraction().message(MessageIcon::Critical, title, text, MessageButtons::Ok);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QFile read(captured.fileName());
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    return QString::fromUtf8(read.readAll());
}

// A title that ends its own sentence ("Error crítico.") is followed by the text, not by a
// second mark; any other title by a colon.
TEST(ConsoleInteraction, TheTitleLeadsTheTextWithOnePunctuationMark) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Error crítico.", "El sistema no puede abrir la base de datos.",
         "Error crítico. El sistema no puede abrir la base de datos.\n"},
        {"ERROR", "No existe el período 2023.", "ERROR: No existe el período 2023.\n"},
        {"¿Confirma?", "Se borra.", "¿Confirma? Se borra.\n"},
    };
    for (const auto& [title, text, line] : cases)
        EXPECT_EQ(consoleLine(QString::fromUtf8(title), QString::fromUtf8(text)).toStdString(),
                  line);
}

} // namespace
} // namespace sorteval
