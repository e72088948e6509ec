/*
 * Reads and writes whole files as raw bytes for the tests.
 */
#include "support/Archivos.h"

#include <QFile>

#include <gtest/gtest.h>

namespace sorteval::test {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT returns from this function only; the caller runs on with the test already
    // marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

} // namespace sorteval::test
