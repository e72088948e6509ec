#include "import/FileKeys.h"

#include "session/FileNames.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

using namespace sorteval;

namespace {

QString described(const RowKey& key) {
    return QStringLiteral("%1/%2/%3").arg(qint64(key.document)).arg(key.month).arg(key.game);
}

// In memory and in the scratch file alike, keys sort as their values do: the document and the
// game as numbers, the month as its text ("1" before "10" before "2"); a key is found by its
// first row.
TEST(FileKeys, SortAndFindKeysAsTheirValuesCompareInMemoryAndInTheScratchFile) {
    test::TestInstallation installation;
    const std::vector<RowKey> keys = {
        {20000000003, "2", 7},   {20000000003, "10", 7}, {20000000003, "1", 101},
        {20000000003, "1", 7},   {20000000001, "12", 3}, {20000000003, "10", 7},
        {20000000003, "1", 7},   {20000000003, "01", 7}, {20000000001, "12", 3},
        {20000000003, "1", 101}, {20000000001, "12", 3},
    };
    for (const qsizetype budget : {FileKeys::DefaultBudget, qsizetype(1), qsizetype(4)}) {
        FileKeys stored(qsizetype(keys.size()), budget);
        for (const RowKey& key : keys)
            stored.add(key);
        EXPECT_EQ(stored.spilled(), budget < qsizetype(keys.size())) << budget;
        QStringList repeated;
        stored.visitRepeated([&](const RowKey& key) {
            repeated << described(key);
            return true;
        });
        EXPECT_EQ(repeated, (QStringList{"20000000001/12/3", "20000000003/1/7", "20000000003/1/101",
                                         "20000000003/10/7"}))
            << budget;
        QList<double> documents;
        stored.visitDocuments([&](double document) {
            documents << document;
            return true;
        });
        EXPECT_EQ(documents, (QList<double>{20000000001, 20000000003})) << budget;
        const std::pair<RowKey, std::optional<qint64>> lookups[] = {
            {{20000000003, "1", 7}, 3},
            {{20000000001, "12", 3}, 4},
            {{20000000003, "01", 7}, 7},
            {{20000000003, "1", 8}, std::nullopt},
            {{20000000002, "1", 7}, std::nullopt},
            {{20000000003, "1", 5000}, std::nullopt},
            {{20000000003, "1a", 7}, std::nullopt},
        };
        for (const auto& [key, position] : lookups)
            EXPECT_EQ(stored.positionOf(key), position)
                << described(key).toStdString() << ", " << budget;
        // A visit stops when asked.
        int visited = 0;
        stored.visitRepeated([&](const RowKey&) { return ++visited < 2; });
        EXPECT_EQ(visited, 2) << budget;
    }
    EXPECT_FALSE(QFileInfo::exists(installation.appFolder() + ImportKeysFile));
}

// The scratch file a killed check left goes with the next check, even one whose keys all
// stay in memory.
TEST(FileKeys, TheScratchFileAKilledCheckLeftGoesWithTheNextCheck) {
    test::TestInstallation installation;
    const QString leftover = installation.appFolder() + ImportKeysFile;
    for (const QString& name : {leftover, leftover + QStringLiteral("-journal")}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1 << 16, 'x'));
    }
    FileKeys stored(1);
    stored.add({20000000003, "1", 7});
    EXPECT_FALSE(stored.spilled());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_FALSE(QFileInfo::exists(leftover + QStringLiteral("-journal")));
}

// A key too wide for memory's form sends every key to the scratch file, where it is compared
// as any other.
TEST(FileKeys, AKeyTooWideForMemoryGoesWithTheOthersToTheScratchFile) {
    test::TestInstallation installation;
    FileKeys stored(8);
    for (const RowKey& key : {RowKey{20000000003, "1", 7}, RowKey{20000000003, "1", 5000},
                              RowKey{1e20, {}, 0}, RowKey{20000000003, "1", 5000}})
        stored.add(key);
    EXPECT_TRUE(stored.spilled());
    QStringList repeated;
    stored.visitRepeated([&](const RowKey& key) {
        repeated << described(key);
        return true;
    });
    EXPECT_EQ(repeated, QStringList{"20000000003/1/5000"});
    EXPECT_EQ(stored.positionOf({1e20, {}, 0}), 2);
    EXPECT_EQ(stored.positionOf({20000000003, "1", 7}), 0);
}

} // namespace
