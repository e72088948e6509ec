#pragma once

#include "data/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace sorteval {

class Database;

// A forward-only cursor over the rows of a SELECT. Values read by position or by column name
// (case ignored). Streams: only the current row is in memory.
class Query {
public:
    Query() = default;
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    bool isValid() const { return m_stmt != nullptr; }
    // Moves to the next row; false past the last one. Throws DbError.
    bool next();
    // Before the first next(): whether the query yields any row. Does not lose that row.
    bool hasRows();
    int columnCount() const;
    QString columnName(int column) const;
    // -1 when the query has no column of that name.
    int indexOf(const QString& name) const;
    QVariant value(int column) const;
    QVariant value(const QString& name) const;

private:
    friend class Database;
    Query(std::shared_ptr<sqlite3> db, sqlite3_stmt* stmt, QString sql);

    std::shared_ptr<sqlite3> m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_done = false;
    bool m_started = false;
    bool m_pending = false;
};

// One open database file. User text reaches SQL only through the bound parameters.
class Database {
public:
    Database() = default;
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // connect: ";PWD=" + password. The key is proved at once by a read, so a wrong or missing
    // password fails here (WrongPassword), not at the first query.
    static Database open(const QString& path, const QString& connect);
    // Fails with DatabaseExists when the file is there already.
    static Database create(const QString& path, const QString& connect);

    // Writes a copy of the whole file at `path` with the engine's export, keyed with connect's
    // password under the same cipher settings: the copy holds no free pages. Fails with
    // DatabaseExists when `path` is there already, and leaves it alone; a copy it began and
    // could not finish is removed.
    void exportTo(const QString& path, const QString& connect);

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    void close();

    // Runs one statement. A CREATE TABLE with Text(n) columns gets the size enforced, as the
    // file format promises: a longer text is refused with FieldTooSmall.
    void execute(const QString& sql, const QVariantList& params = {});
    Query query(const QString& sql, const QVariantList& params = {});
    // First column of the first row; invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    bool tableExists(const QString& name);
    // Tables (not views) of the file, in name order.
    QStringList tableNames();
    int changes() const;

private:
    friend class Transaction;
    explicit Database(std::shared_ptr<sqlite3> db, QString path);
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params);

    std::shared_ptr<sqlite3> m_db;
    QString m_path;
    int m_savepointDepth = 0;
};

// One unit of work: rolled back when it goes out of scope without commit(). Nests through
// savepoints, so a routine may open one even when its caller already did.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database& m_db;
    QString m_name;
    bool m_open = true;
};

} // namespace sorteval
