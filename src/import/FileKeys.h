#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sorteval {

class ScratchDatabase;

// The key of a row an import file stores, as the checks of the whole file compare it: the
// agent's document and, for a commission, the month of payment (the text as cut, compared as
// text) and the game. A subject's key has an empty month and game 0.
struct RowKey {
    double document = 0;
    QString month;
    double game = 0;
};

// The keys of the rows a file stores, in the file's order, for the checks of the whole file:
// keys held twice, keys of the period's rows, the documents the file names. Kept in memory, 16
// bytes a row, up to a budget; past it, or for a key too wide for that form (a document of
// more than 19 digits, a month of more than 6, a game from 2048), in a scratch file of their
// own (ScratchDatabase), in a table clustered by the key, which each batch of the budget's size
// is sorted before it goes into. So no index ever takes the keys in the file's order, and
// memory stays bounded however long the file is. Add every key first; the queries come after
// the last one.
class FileKeys {
public:
    // The keys a pass keeps in memory before it writes them to the scratch file.
    static constexpr qsizetype DefaultBudget = 4'000'000;

    // `expected`: at most how many keys will come (room for them is taken at once, up to the
    // budget, so that memory never holds the keys twice while they grow). Removes the scratch
    // file a killed check left. Throws DbError when it cannot.
    explicit FileKeys(qsizetype expected, qsizetype budget = DefaultBudget);
    ~FileKeys();
    FileKeys(const FileKeys&) = delete;
    FileKeys& operator=(const FileKeys&) = delete;

    // The key of the next row, whose position is the number of keys added before it. Throws
    // DbError when the scratch file cannot be written.
    void add(const RowKey& key);
    // Whether the keys went to the scratch file.
    bool spilled() const { return m_scratch != nullptr; }

    // Every key that two rows or more hold, once, in ascending order of document, month (as
    // text) and game; until `visit` returns false.
    void visitRepeated(const std::function<bool(const RowKey&)>& visit);
    // Every document of the keys, once, in ascending order; until `visit` returns false.
    void visitDocuments(const std::function<bool(double)>& visit);
    // The position of the first row that holds the key; empty when none does.
    std::optional<qint64> positionOf(const RowKey& key);

private:
    // The document, then the month and game above the position: compared as one number of
    // 128 bits, so that sorting millions of them is cheap.
    struct Packed {
        quint64 document;
        quint64 monthGameAndPosition;
        quint32 monthAndGame() const { return quint32(monthGameAndPosition >> 32); }
        quint32 position() const { return quint32(monthGameAndPosition); }
    };
    static std::optional<Packed> pack(const RowKey& key, qint64 position);
    static RowKey unpack(const Packed& packed);
    static bool keyLess(const Packed& a, const Packed& b);
    static bool rowLess(const Packed& a, const Packed& b);
    void spill();
    void writeToScratch(const RowKey& key, qint64 position);
    void seal();

    qsizetype m_budget;
    std::vector<Packed> m_memory;
    qint64 m_count = 0;
    bool m_sealed = false;
    std::unique_ptr<ScratchDatabase> m_scratch;
    struct ScratchStatements;
    std::unique_ptr<ScratchStatements> m_statements;
};

} // namespace sorteval
