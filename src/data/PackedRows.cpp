/*
 * Packs rows into one byte buffer, m_cells, and keeps in m_starts the offset where each row
 * begins. pack() writes a cell as a kind byte and whatever that kind needs; unpack() reads the
 * same layout back, so the two must change together. No cell has an index: value() walks its row
 * from the start, and neither the row nor the column is checked against what is held.
 */
#include "data/PackedRows.h"

#include "data/Database.h"

#include <cstring>
#include <string>

namespace sorteval {

namespace {

enum class Kind : char { Null, Integer, Real, Text, Blob };

template <class T> void appendBytes(std::string& cells, const T& value) {
    cells.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> T readBytes(const char*& at) {
    T value;
    // Cells follow one another without padding, so a number may lie at an unaligned address;
    // memcpy can read it there.
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// A text or a blob: its length in four bytes (the engine's own limit is below a billion).
void appendSized(std::string& cells, Kind kind, QByteArrayView bytes) {
    cells.push_back(char(kind));
    appendBytes(cells, quint32(bytes.size()));
    cells.append(bytes.data(), std::size_t(bytes.size()));
}

void pack(std::string& cells, const Statement& row, int column) {
    switch (row.storage(column)) {
    case Statement::Storage::Integer:
        cells.push_back(char(Kind::Integer));
        appendBytes(cells, qlonglong(row.integer(column)));
        return;
    case Statement::Storage::Real:
        cells.push_back(char(Kind::Real));
        appendBytes(cells, row.real(column));
        return;
    case Statement::Storage::Text:
        appendSized(cells, Kind::Text, row.bytes(column));
        return;
    case Statement::Storage::Blob:
        appendSized(cells, Kind::Blob, row.bytes(column));
        return;
    case Statement::Storage::Null:
        break;
    }
    cells.push_back(char(Kind::Null));
}

// Steps over one packed cell; gives it when wanted.
QVariant unpack(const char*& at, bool wanted) {
    const auto kind = Kind(*at++);
    switch (kind) {
    case Kind::Integer:
        return QVariant(readBytes<qlonglong>(at));
    case Kind::Real:
        return QVariant(readBytes<double>(at));
    case Kind::Text:
    case Kind::Blob: {
        const auto size = qsizetype(readBytes<quint32>(at));
        const char* bytes = at;
        at += size;
        // The cursor is already past the bytes, so stepping over a text or blob decodes and copies
        // nothing.
        if (!wanted)
            return {};
        if (kind == Kind::Text)
            return QVariant(QString::fromUtf8(bytes, size));
        return QVariant(QByteArray(bytes, size));
    }
    case Kind::Null:
        break;
    }
    return {};
}

} // namespace

void PackedRows::reserve(qsizetype rows, qsizetype bytes) {
    m_starts.reserve(std::size_t(rows));
    m_cells.reserve(bytes);
}

void PackedRows::startRow() {
    // Must run before the row's cells are added: the buffer's size at this moment is the row's
    // offset.
    m_starts.push_back(m_cells.size());
}

// A row's cells are gathered apart and added in one step: an addition per cell cost more than
// the engine's reading of it.
void PackedRows::append(const Statement& row, int first, int columns) {
    startRow();
    // With first 2 and columns -1, a row of five columns gives its columns 2 to 4.
    const int end = columns < 0 ? row.columnCount() : first + columns;
    m_row.clear();
    for (int c = first; c < end; ++c)
        pack(m_row, row, c);
    m_cells.append(m_row.data(), qsizetype(m_row.size()));
}

void PackedRows::appendNulls(int columns) {
    startRow();
    // A null is its kind byte alone, so the row takes one byte per column.
    m_cells.append(columns, char(Kind::Null));
}

void PackedRows::append(const PackedRows& rows) {
    // The offsets in `rows` count from its own buffer: with 100 bytes already here, its row at 40
    // begins at 140.
    const qsizetype base = m_cells.size();
    for (const qsizetype start : rows.m_starts)
        m_starts.push_back(base + start);
    m_cells.append(rows.m_cells);
}

void PackedRows::appendRow(const PackedRows& rows, qsizetype row) {
    const qsizetype start = rows.m_starts[std::size_t(row)];
    // No length is stored: a row ends where the next begins, and the last one at the end of the
    // buffer.
    const qsizetype end =
        row + 1 < rows.count() ? rows.m_starts[std::size_t(row) + 1] : rows.m_cells.size();
    startRow();
    m_cells.append(rows.m_cells.constData() + start, end - start);
}

QVariant PackedRows::value(qsizetype row, int column) const {
    const char* at = m_cells.constData() + m_starts[std::size_t(row)];
    // For column 2 of a row holding an integer, the text "abc" and a null, this steps 9 bytes,
    // then 8 (kind, length, three letters), and stops at offset 17.
    for (int c = 0; c < column; ++c)
        unpack(at, false);
    return unpack(at, true);
}

} // namespace sorteval
