#pragma once

#include "data/DbError.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace sorteval {

class Database;

// A value for Statement::executeRow: a number or a text, bound as it is, with no QVariant made.
class BoundValue {
public:
    BoundValue(double number)
        : m_number(number) {}
    BoundValue(QStringView text)
        : m_text(text)
        , m_isText(true) {}
    BoundValue(const QString& text)
        : BoundValue(QStringView(text)) {}

private:
    friend class Statement;
    double m_number = 0;
    QStringView m_text;
    bool m_isText = false;
};

// A compiled statement that runs many times: each binding gives it new values and rewinds it,
// so a bulk write or a lookup per row pays the compilation once. Rows are read forward only, by
// position or by column name (case ignored); only the current row is in memory. Every run must
// bind exactly the statement's parameters. Keeps its connection alive and is finalized on
// destruction; it may outlive the Transaction it first ran in.
class Statement {
public:
    Statement() = default;
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    // Runs the statement to its end with these values (an INSERT, UPDATE or DELETE). Throws
    // DbError; the statement stays usable for the next values.
    void execute(const QVariantList& params = {});
    // The same for a loop that writes millions of rows: no list of QVariants is built per row,
    // and a text of ASCII characters (what an import's cleaned line holds) needs no conversion.
    void executeRow(std::initializer_list<BoundValue> values);
    // Rewinds the statement with these values, for reading its rows with next().
    void bind(const QVariantList& params);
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

    // A value as the engine holds it, for code that keeps many of them (PackedRows, RowOrder)
    // and would otherwise pay a QVariant and two conversions of every text.
    enum class Storage { Null, Integer, Real, Text, Blob };
    Storage storage(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The bytes of a text (UTF-8) or a blob, valid until the next step.
    QByteArrayView bytes(int column) const;

private:
    friend class Database;
    Statement(std::shared_ptr<sqlite3> db, sqlite3_stmt* stmt, QString sql);
    void rewind();

    std::shared_ptr<sqlite3> m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_done = false;
    bool m_started = false;
    bool m_pending = false;
};

// What query() returns: a statement bound once and read through.
using Query = Statement;

// The bytes of a database file as the disk holds them, while Database::readFileBytes holds its
// read lock on it.
class LockedFile {
public:
    qint64 size() const { return m_size; }
    // Reads `length` bytes from `offset`, which lie inside the file. Throws DbError.
    void read(qint64 offset, char* into, int length) const;

private:
    friend class Database;
    LockedFile(sqlite3_file* file, qint64 size)
        : m_file(file)
        , m_size(size) {}

    sqlite3_file* m_file;
    qint64 m_size;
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
    // password fails here (WrongPassword), not at the first query. Files are read and written in
    // one format, SQLCipher 3's, whatever the engine: one in another format (SQLCipher 4's own)
    // fails as a wrong password does and is left as it is, never converted.
    static Database open(const QString& path, const QString& connect);
    // Fails with DatabaseExists when the file is there already. A new file is its owner's
    // alone (openPrivateFile), and so are the journals the engine makes beside it.
    static Database create(const QString& path, const QString& connect);
    // As open, for reading only: a check that must not change the file, nor leave a journal.
    static Database openToRead(const QString& path, const QString& connect);

    // Writes a copy of the whole file at `path` with the engine's export, keyed with connect's
    // password in the program's one file format: the copy holds no free pages. Fails with
    // DatabaseExists when `path` is there already, and leaves it alone; a copy it began and
    // could not finish is removed.
    void exportTo(const QString& path, const QString& connect);

    // Makes a new, empty file at `path` (its owner's alone) and attaches it as `schema` (one of
    // our own names) in the program's one file format: an attached file that holds pages already
    // would be read with the engine's own format before it could be told ours. It is keyed with
    // connect's password, or, when `connect` is empty, with the key this connection derived
    // already, so no key is derived again: the new file then has this file's salt too, and opens
    // with the same password. Fails with DatabaseExists when `path` is there, and leaves it
    // alone; removes the file it made when the attach fails. Throws DbError.
    void attachNew(const QString& path, const QString& schema, const QString& connect = {});
    void detach(const QString& schema);

    // Runs `work` with the file's bytes as the disk holds them (encrypted) under a read lock:
    // it may read them as often as it needs, and they stay those of one committed state until
    // it returns, so a byte copy made and compared inside opens with the same key and holds the
    // same rows. Read through the engine's own descriptor: opening the file again and closing it
    // would drop the locks the engine holds on it in this process. Only at rest, with no
    // transaction open, so that the file holds every change committed and nothing else. Throws
    // DbError; what `work` throws passes through.
    void readFileBytes(const std::function<void(const LockedFile&)>& work);

    // The statements that give a keyed connection the program's file format, for a tool that
    // opens the files another way (the sqlcipher shell): after the key, before the first read.
    static QString fileFormatStatements();

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    void close();

    // Runs one statement. A CREATE TABLE with Text(n) columns gets the size enforced, as the
    // file format promises: a longer text is refused with FieldTooSmall.
    void execute(const QString& sql, const QVariantList& params = {});
    // Compiles a statement to run many times, with the same size checks as execute. Throws
    // DbError when the SQL does not compile (a missing table among them).
    Statement prepare(const QString& sql);
    // Runs one statement that frees pages (a DELETE, a DROP) without the engine's secure delete,
    // which overwrites every freed page before it goes to the free list. For rows that are no
    // secret from whoever holds the key: every page of the file is encrypted with it, and the
    // freed pages are taken back by the rows written next.
    void executeWithoutOverwriting(const QString& sql, const QVariantList& params = {});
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
    void attach(const QString& path, const QString& schema, const QString& connect);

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
