#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <queue>
#include <string>
#include <vector>

namespace sorteval {

class Statement;

// The text as a reader alphabetises it: capitals and small letters alike, accents set aside
// (Á with A, Ü with U), and Ñ a letter of its own between N and O.
QString alphabeticalForm(const QString& text);
// Whether `text` holds the text whose alphabetical form is `wantedForm`, read as a reader reads
// them (capitals and accents aside). Plain letters on both sides need no form of the text: a
// search over a period's agents is mostly that.
bool holdsAlphabetically(const QString& text, const QString& wantedForm);

// How one key of an order compares its values.
struct SortKey {
    bool descending = false;
    // Texts in alphabetical form (ties by their bytes); otherwise by their bytes alone, as the
    // engine's ORDER BY compares them.
    bool alphabetical = false;
};

// Puts rows in the order of their keys without the engine's sorter, which takes several times
// as long as the reading: each row's keys are packed into bytes that compare, byte by byte, as
// the keys do (nulls first, then numbers by value, then texts, then blobs, as the engine ranks
// kinds), so a period's hundreds of thousands of rows take a few dozen bytes each. Rows with
// equal keys keep the order they were added in.
class RowOrder {
public:
    explicit RowOrder(std::vector<SortKey> keys);

    // The keys of the statement's current row, in its columns from `first` on.
    void add(const Statement& row, int first);
    std::size_t size() const { return m_starts.size(); }

    // The positions (from 0, in the order rows were added) in the keys' order.
    std::vector<std::size_t> sorted() const;

private:
    std::vector<SortKey> m_keys;
    QByteArray m_bytes;
    std::vector<std::size_t> m_starts;
    // The keys of the row being added.
    std::string m_key;
};

// The first rows in the order of their keys, as RowOrder puts them, out of any number: a
// bounded number kept by their ids, the others only counted. One pass over a period's rows
// gives a listing its count and its first page.
class FirstRows {
public:
    FirstRows(std::vector<SortKey> keys, std::size_t kept);

    // The statement's current row: its id, and its keys in its columns from `first` on.
    void add(const Statement& row, int first, qint64 id);
    qint64 seen() const { return m_seen; }
    // The ids of the first rows, in order.
    std::vector<qint64> ids() const;

private:
    struct Entry {
        std::string key;
        qint64 seen;
        qint64 id;
        bool operator<(const Entry& other) const {
            const int c = key.compare(other.key);
            return c != 0 ? c < 0 : seen < other.seen;
        }
    };

    std::vector<SortKey> m_keys;
    std::size_t m_kept;
    qint64 m_seen = 0;
    // The last of the kept rows on top.
    std::priority_queue<Entry> m_first;
    std::string m_key;
};

} // namespace sorteval
