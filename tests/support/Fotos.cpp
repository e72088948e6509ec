/*
 * Saves a window's picture when an environment variable asks for it.
 */
#include "support/Fotos.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace sorteval::test {

void GuardoFoto(QWidget& window, const char* file) {
    const QString folder = qEnvironmentVariable("SORTEVAL_PICTURES");
    if (folder.isEmpty())
        return;
    // Pending layout and paint events run first, so that the picture shows their result.
    QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(QLatin1String(file));
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

} // namespace sorteval::test
