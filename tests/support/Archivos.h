#pragma once

#include <QByteArray>
#include <QString>

namespace sorteval::test {

// The file's bytes; empty when it cannot be read, for the comparison to fail on.
QByteArray bytesOf(const QString& path);

// Makes the file hold exactly the bytes; fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace sorteval::test
