#include "app/Compactacion.h"

#include "data/DbError.h"
#include "data/InstanceLock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sorteval {
namespace {

// The copy about to take the database's name cannot be locked: the user is told why, or a
// compaction or a restore would stop with no more than "cannot".
TEST(BloqueoCopia, ACopyThatCannotBeLockedIsRefusedWithWhy) {
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("pp.cmp"));
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    InstanceLock other;
    ASSERT_EQ(other.acquire(held), InstanceLock::Result::Held);

    const struct {
        QString copy;
        const char* reason;
    } cases[] = {
        {held, "otro proceso lo está usando"},
        {dir.filePath(QStringLiteral("falta.cmp")), "no existe la carpeta o el archivo"},
    };
    for (const auto& c : cases) {
        InstanceLock lock;
        try {
            BloqueoCopia(lock, c.copy);
            ADD_FAILURE() << "locked " << c.copy.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), DbErrorNumber::CannotOpen);
            EXPECT_EQ(e.description(), QStringLiteral("No se puede bloquear la copia '%1': %2.")
                                           .arg(c.copy, QString::fromUtf8(c.reason)));
        }
    }
}

} // namespace
} // namespace sorteval
