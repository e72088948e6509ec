/*
 * Stores rule failures as rows of tblErrores, by two routes that treat a failed write in opposite
 * ways. Single rows pass from GraboError to the writer in `current`, or to a temporary one, and a
 * DbError on that route is swallowed; replaceErrorRows lets it out, so its transaction is not
 * committed. The living writers form a stack linked through m_previous, so they must be destroyed
 * in the reverse order of their making.
 */
#include "rules/tblErrores.h"

#include "data/Connections.h"

#include <utility>

namespace sorteval {

namespace {

constexpr int LargoDescripcion = 255;
const QString InsertRow =
    QStringLiteral("INSERT INTO tblErrores (NREG_ERR, DESC_ERR) VALUES (?, ?)");

// The writer GraboError uses, the last one made of those alive.
ErrorRows* current = nullptr;

bool tableIsMissing(const DbError& error) {
    return error.number() == DbErrorNumber::TableNotFound ||
           error.number() == DbErrorNumber::OutputTableNotFound;
}

void createErrorTable(Database& db) {
    db.execute(QStringLiteral("CREATE TABLE tblErrores (NREG_ERR Double, DESC_ERR Text(255))"));
}

// Compiles the statement; when tblErrores is missing, creates it and compiles it once more.
Statement prepareErrorStatement(Database& db, const QString& sql) {
    try {
        return db.prepare(sql);
    } catch (const DbError& error) {
        // Creating the table cures only its absence; another error goes on to the caller.
        if (!tableIsMissing(error))
            throw;
        createErrorTable(db);
        return db.prepare(sql);
    }
}

} // namespace

void GraboError(double registro, const QString& descripcion) {
    if (current)
        current->add(registro, descripcion);
    else
        ErrorRows().add(registro, descripcion);
}

ErrorRows::ErrorRows()
    : ErrorRows(LocalDatabase()) {}

// Becomes current before the insert is compiled. When compiling fails, m_insert stays invalid and
// add() drops the rows it is given.
ErrorRows::ErrorRows(Database& db)
    : m_previous(std::exchange(current, this)) {
    try {
        m_insert = prepareErrorStatement(db, InsertRow);
    } catch (const DbError&) {
    }
}

ErrorRows::ErrorRows(KeptByTheCheck)
    : m_previous(std::exchange(current, this)) {}

ErrorRows::~ErrorRows() {
    current = m_previous;
}

void ErrorRows::add(double registro, const QString& descripcion) {
    if (!m_insert.isValid())
        return;
    try {
        m_insert.execute({registro, descripcion.left(LargoDescripcion)});
    } catch (const DbError&) {
    }
}

void emptyErrorTable() {
    emptyErrorTable(LocalDatabase());
}

void emptyErrorTable(Database& db) {
    prepareErrorStatement(db, QStringLiteral("DELETE FROM tblErrores")).execute();
}

void replaceErrorRows(const QList<ErrorRow>& filas) {
    Transaction unidad(LocalDatabase());
    emptyErrorTable();
    // Prepared after the emptying, because that call creates the table when it is missing.
    Statement inserto = LocalDatabase().prepare(InsertRow);
    for (const ErrorRow& fila : filas)
        inserto.execute({fila.registro, fila.descripcion.left(LargoDescripcion)});
    unidad.commit();
}

} // namespace sorteval
