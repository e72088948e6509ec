#include "data/PackedRows.h"

#include "data/Database.h"

#include <cstring>

namespace sorteval {

namespace {

enum class Kind : char { Null, Integer, Real, Text, Blob };

template <class T> void appendBytes(QByteArray& cells, const T& value) {
    cells.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> T readBytes(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

void appendSized(QByteArray& cells, Kind kind, const QByteArray& bytes) {
    cells.append(char(kind));
    appendBytes(cells, qsizetype(bytes.size()));
    cells.append(bytes);
}

void pack(QByteArray& cells, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
        cells.append(char(Kind::Integer));
        appendBytes(cells, value.toLongLong());
        return;
    case QMetaType::Double:
        cells.append(char(Kind::Real));
        appendBytes(cells, value.toDouble());
        return;
    case QMetaType::QString:
        appendSized(cells, Kind::Text, value.toString().toUtf8());
        return;
    case QMetaType::QByteArray:
        appendSized(cells, Kind::Blob, value.toByteArray());
        return;
    default:
        cells.append(char(Kind::Null));
        return;
    }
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
        const auto size = readBytes<qsizetype>(at);
        const char* bytes = at;
        at += size;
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

void PackedRows::startRow() {
    m_starts.push_back(m_cells.size());
}

void PackedRows::append(const Statement& row, int first, int columns) {
    startRow();
    const int end = columns < 0 ? row.columnCount() : first + columns;
    for (int c = first; c < end; ++c)
        pack(m_cells, row.value(c));
}

void PackedRows::appendNulls(int columns) {
    startRow();
    m_cells.append(columns, char(Kind::Null));
}

void PackedRows::append(const PackedRows& rows) {
    const qsizetype base = m_cells.size();
    for (const qsizetype start : rows.m_starts)
        m_starts.push_back(base + start);
    m_cells.append(rows.m_cells);
}

QVariant PackedRows::value(qsizetype row, int column) const {
    const char* at = m_cells.constData() + m_starts[std::size_t(row)];
    for (int c = 0; c < column; ++c)
        unpack(at, false);
    return unpack(at, true);
}

} // namespace sorteval
