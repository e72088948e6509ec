#pragma once

#include <QByteArray>
#include <QVariant>

#include <string>
#include <vector>

namespace sorteval {

class Statement;

// Rows held in memory as their values take room: each cell its kind and then eight bytes of
// number or the length (four bytes) and bytes of a text (UTF-8) or a blob, a row its cells one
// after another. A row is read back a cell at a time, without a QVariant per stored value.
class PackedRows {
public:
    qsizetype count() const { return qsizetype(m_starts.size()); }
    qsizetype bytes() const { return m_cells.size(); }
    // Room for this many rows and bytes of cells, taken at once.
    void reserve(qsizetype rows, qsizetype bytes);
    bool isEmpty() const { return m_starts.empty(); }

    // The current row of `row`, its columns from `first` on (all of them when columns is -1).
    void append(const Statement& row, int first = 0, int columns = -1);
    // A row of `columns` nulls.
    void appendNulls(int columns);
    // Every row of `rows` after those already here.
    void append(const PackedRows& rows);
    // Row `row` of `rows` after those already here.
    void appendRow(const PackedRows& rows, qsizetype row);

    QVariant value(qsizetype row, int column) const;

private:
    void startRow();

    QByteArray m_cells;
    std::vector<qsizetype> m_starts;
    // The row being packed.
    std::string m_row;
};

} // namespace sorteval
