#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "data/Database.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sorteval {

namespace {

QString objectName(const QString& message) {
    static const QRegularExpression quoted(
        QStringLiteral("(?:table|index|view):?\\s+\"?([^\"\\s]+)\"?"));
    const auto match = quoted.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString firstWord(const QString& sql) {
    return sql.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
}

struct EngineResult {
    int code;
    int number;
    const char* description;
};

// Every primary result code the engine can return, with the number and text the user gets.
const EngineResult EngineResults[] = {
    {SQLITE_ERROR, DbErrorNumber::InvalidStatement, "La instrucción de base de datos no es válida"},
    {SQLITE_INTERNAL, DbErrorNumber::EngineFault, "Falla interna del motor de base de datos."},
    {SQLITE_PERM, DbErrorNumber::NoPermission,
     "No tiene permiso para usar el archivo de base de datos."},
    {SQLITE_ABORT, DbErrorNumber::TransactionUndone,
     "La operación se anuló y sus cambios se deshicieron."},
    {SQLITE_BUSY, DbErrorNumber::Locked,
     "Otro proceso tiene bloqueada la base de datos; la operación no se realizó."},
    {SQLITE_LOCKED, DbErrorNumber::TableLocked,
     "Una tabla de la base de datos está bloqueada por otra operación en curso."},
    {SQLITE_NOMEM, DbErrorNumber::OutOfMemory,
     "No hay memoria suficiente para completar la operación."},
    {SQLITE_READONLY, DbErrorNumber::ReadOnly,
     "No se puede actualizar: la base de datos es de solo lectura."},
    {SQLITE_INTERRUPT, DbErrorNumber::Interrupted, "La operación fue interrumpida."},
    {SQLITE_IOERR, DbErrorNumber::DiskError,
     "Error de lectura o escritura en el disco al usar la base de datos."},
    {SQLITE_CORRUPT, DbErrorNumber::Damaged, "El archivo de base de datos está dañado."},
    {SQLITE_NOTFOUND, DbErrorNumber::EngineFault,
     "Falla interna del motor de base de datos: operación desconocida."},
    {SQLITE_FULL, DbErrorNumber::DiskFull, "No hay espacio suficiente en el disco."},
    {SQLITE_CANTOPEN, DbErrorNumber::CannotOpen, "No se puede abrir el archivo de base de datos."},
    {SQLITE_PROTOCOL, DbErrorNumber::Locked,
     "No se pudo obtener el bloqueo de la base de datos; la operación no se realizó."},
    {SQLITE_EMPTY, DbErrorNumber::EngineFault, "Falla interna del motor de base de datos."},
    {SQLITE_SCHEMA, DbErrorNumber::EngineFault,
     "La estructura de la base de datos cambió durante la operación."},
    {SQLITE_TOOBIG, DbErrorNumber::RecordTooLarge,
     "El dato es demasiado grande para la base de datos."},
    {SQLITE_CONSTRAINT, DbErrorNumber::RuleBroken,
     "Uno o más valores no cumplen las reglas de la tabla."},
    {SQLITE_MISMATCH, DbErrorNumber::TypeMismatch, "No coinciden los tipos de datos."},
    {SQLITE_MISUSE, DbErrorNumber::EngineFault,
     "Falla interna: el motor de base de datos se usó de forma incorrecta."},
    {SQLITE_NOLFS, DbErrorNumber::RecordTooLarge,
     "El sistema de archivos no admite una base de datos de este tamaño."},
    {SQLITE_AUTH, DbErrorNumber::NoPermission,
     "No tiene autorización para esta operación de base de datos."},
    {SQLITE_FORMAT, DbErrorNumber::EngineFault, "Falla interna del motor de base de datos."},
    {SQLITE_RANGE, DbErrorNumber::InvalidArgument,
     "Argumento no válido para la instrucción de base de datos."},
    {SQLITE_NOTADB, DbErrorNumber::WrongPassword,
     "La contraseña de la base de datos no es válida, o el archivo está dañado o no es una base "
     "de datos."},
};

DbError byResultCode(int primary, const QString& engineText) {
    for (const EngineResult& result : EngineResults) {
        if (result.code != primary)
            continue;
        const QString description = QString::fromUtf8(result.description);
        // A statement of our own that the engine refuses: its words help whoever mends it.
        if (primary == SQLITE_ERROR)
            return {result.number, description + QStringLiteral(" (motor: %1).").arg(engineText)};
        return {result.number, description};
    }
    return {DbErrorNumber::EngineFault,
            QStringLiteral("Falla del motor de base de datos (código %1).").arg(primary)};
}

// A failure to reach the disk says why, as the system reported it: a full disk, a read-only
// drive and a missing permission each get their own number.
DbError byFileSystem(int primary, int systemError, const QString& engineText) {
    switch (numberOfSystemError(systemError)) {
    case DbErrorNumber::DiskFull:
        return byResultCode(SQLITE_FULL, engineText);
    case DbErrorNumber::ReadOnly:
        return byResultCode(SQLITE_READONLY, engineText);
    case DbErrorNumber::NoPermission:
        return {DbErrorNumber::NoPermission,
                QStringLiteral("No tiene permiso para modificar el archivo de base de datos o su "
                               "carpeta.")};
    default: { // a missing file among them: the engine says what it could not open
        const DbError general = byResultCode(primary, engineText);
        if (systemError == 0)
            return general;
        QString description = general.description();
        description.chop(1);
        return {general.number(),
                description + QStringLiteral(": ") + systemErrorText(systemError) + u'.'};
    }
    }
}

// Translates an engine failure into the numbers and Spanish texts the program tests.
DbError translatedError(sqlite3* db, int rc, const QString& sql) {
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString name = objectName(message);
    const int primary = rc & 0xff;
    if (primary == SQLITE_ERROR && message.contains(QLatin1String("already exists")))
        return {DbErrorNumber::TableExists, QStringLiteral("La tabla '%1' ya existe.").arg(name)};
    if (primary == SQLITE_ERROR && message.startsWith(QLatin1String("no such view")))
        return {DbErrorNumber::DropMissing,
                QStringLiteral("La consulta '%1' no existe.").arg(name)};
    if (primary == SQLITE_ERROR && message.startsWith(QLatin1String("no such table"))) {
        const QString verb = firstWord(sql);
        if (verb == QLatin1String("DROP"))
            return {DbErrorNumber::DropMissing,
                    QStringLiteral("La tabla '%1' no existe.").arg(name)};
        if (verb == QLatin1String("INSERT"))
            return {DbErrorNumber::OutputTableNotFound,
                    QStringLiteral("No se encuentra la tabla de resultados '%1'.").arg(name)};
        return {DbErrorNumber::TableNotFound,
                QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'. Compruebe "
                               "que existe y que su nombre está escrito correctamente.")
                    .arg(name)};
    }
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
        return {DbErrorNumber::DuplicateKey,
                QStringLiteral("Los cambios solicitados en la tabla no se realizaron porque "
                               "crearían valores duplicados en el índice o la clave principal.")};
    if (rc == SQLITE_CONSTRAINT_CHECK)
        return {DbErrorNumber::FieldTooSmall,
                QStringLiteral("El campo es demasiado pequeño para aceptar la cantidad de datos "
                               "que intentó agregar.")};
    if (rc == SQLITE_CONSTRAINT_NOTNULL)
        return {DbErrorNumber::RequiredValue,
                QStringLiteral("Un campo que debe tener valor quedó vacío.")};
    if (primary == SQLITE_ERROR && firstWord(sql) == QLatin1String("CREATE") &&
        message.contains(QLatin1String("syntax error")))
        return {DbErrorNumber::SyntaxInCreateTable,
                QStringLiteral("Error de sintaxis en la instrucción CREATE TABLE.")};
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
        primary == SQLITE_READONLY)
        return byFileSystem(primary, db ? sqlite3_system_errno(db) : 0, message);
    return byResultCode(primary, message);
}

// Text(n) columns keep their size: the engine checks the length on every write.
QString withSizeChecks(const QString& sql) {
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textColumn(
        QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s+TEXT\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!createTable.match(sql).hasMatch() ||
        sql.contains(QRegularExpression(QStringLiteral("\\bAS\\s+SELECT\\b"),
                                        QRegularExpression::CaseInsensitiveOption)))
        return sql;
    QString result = sql;
    result.replace(textColumn, QStringLiteral("\\1 TEXT(\\2) CHECK (length(\\1) <= \\2)"));
    return result;
}

// LEFT and RIGHT are join words to the engine's parser, so the functions of that name can only
// be called quoted. Words inside quoted literals and names are left alone.
QString withCallableJoinWords(const QString& sql) {
    QString result;
    result.reserve(sql.size() + 8);
    QChar quote;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            result += c;
            quote = c == quote ? QChar() : quote;
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            quote = c == u'[' ? QChar(u']') : c;
            result += c;
            ++i;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = i;
            while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
                ++end;
            const QString word = sql.mid(i, end - i);
            qsizetype next = end;
            while (next < sql.size() && sql[next].isSpace())
                ++next;
            const bool joinWord = word.compare(QLatin1String("LEFT"), Qt::CaseInsensitive) == 0 ||
                                  word.compare(QLatin1String("RIGHT"), Qt::CaseInsensitive) == 0;
            if (joinWord && next < sql.size() && sql[next] == u'(')
                result += u'"' + word + u'"';
            else
                result += word;
            i = end;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

QString textArgument(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text) : QString();
}

QVariant variantOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(textArgument(value));
    }
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void sqlFormat(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, Format(variantOf(argv[0]), textArgument(argv[1])));
}

void sqlUpperCase(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, regionalLocale().toUpper(textArgument(argv[0])));
}

void sqlLeft(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, textArgument(argv[0]).left(sqlite3_value_int(argv[1])));
}

void sqlRight(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, textArgument(argv[0]).right(sqlite3_value_int(argv[1])));
}

void registerFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8;
    sqlite3_create_function(db, "Format", 2, flags, nullptr, sqlFormat, nullptr, nullptr);
    sqlite3_create_function(db, "Ucase", 1, flags, nullptr, sqlUpperCase, nullptr, nullptr);
    sqlite3_create_function(db, "Left", 2, flags, nullptr, sqlLeft, nullptr, nullptr);
    sqlite3_create_function(db, "Right", 2, flags, nullptr, sqlRight, nullptr, nullptr);
}

QString passwordOf(const QString& connect) {
    for (const QString& part : connect.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals > 0 &&
            part.left(equals).trimmed().compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0)
            return part.mid(equals + 1);
    }
    return {};
}

// The one format of every file the program reads and writes, the format of SQLCipher 3 (pages
// of 1024 bytes, each with an HMAC-SHA1; the key derived by PBKDF2-HMAC-SHA1 in 64,000 rounds),
// stated on every connection and every file attached to one before its first page is read.
// SQLCipher 4 would otherwise write and expect its own format, which SQLCipher 3 cannot read:
// a machine moved from one engine to the other would find every file unreadable. SQLCipher 3
// ignores the two algorithm settings, which it does not know: it has no other algorithms.
const char* const FileFormat[] = {
    "cipher_page_size = 1024",
    "kdf_iter = 64000",
    "cipher_use_hmac = ON",
    "cipher_hmac_algorithm = HMAC_SHA1",
    "cipher_kdf_algorithm = PBKDF2_HMAC_SHA1",
};

// What both engines do alike only when asked: SQLCipher 4 writes its failures in English to
// standard error, where the batch command's user would read them beside our own; and newer
// engines parse every saved query again when a table is renamed and refuse the rename when
// one names a work table that is not there yet. SQLCipher 3 does neither and ignores both.
const char* const EngineBehaviour[] = {
    "PRAGMA cipher_log_level = NONE",
    "PRAGMA legacy_alter_table = ON",
};

QString fileFormatOf(const QString& schema) {
    QString statements;
    for (const char* setting : FileFormat)
        statements += QStringLiteral("PRAGMA %1.%2;\n").arg(schema, QLatin1String(setting));
    return statements;
}

int stateFileFormat(sqlite3* db, const QString& schema) {
    return sqlite3_exec(db, fileFormatOf(schema).toUtf8().constData(), nullptr, nullptr, nullptr);
}

// A file that cannot be opened is named: the program opens three of them.
[[noreturn]] void openFailed(sqlite3* db, int rc, const QString& path) {
    const DbError error = translatedError(db, rc, QString());
    throw DbError(error.number(), error.description() + QStringLiteral(" Archivo: ") +
                                      QDir::toNativeSeparators(QDir::cleanPath(path)));
}

// A connection is used by one thread at a time (a check on another thread has the connection to
// itself until it is joined), so it goes without the engine's lock around each call: taken and
// dropped for every value read, it cost a listing of 900,000 commissions about half its
// reading.
std::shared_ptr<sqlite3> openConnection(const QString& path, const QString& connect, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   flags | SQLITE_OPEN_NOMUTEX, nullptr);
    std::shared_ptr<sqlite3> db(raw, [](sqlite3* handle) { sqlite3_close_v2(handle); });
    if (rc != SQLITE_OK)
        openFailed(raw, rc, path);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    const QByteArray key = passwordOf(connect).toUtf8();
    if (!key.isEmpty() && sqlite3_key(raw, key.constData(), int(key.size())) != SQLITE_OK)
        openFailed(raw, SQLITE_NOTADB, path);
    for (const char* statement : EngineBehaviour)
        sqlite3_exec(raw, statement, nullptr, nullptr, nullptr);
    if (!key.isEmpty()) {
        if (const int stated = stateFileFormat(raw, QStringLiteral("main")); stated != SQLITE_OK)
            openFailed(raw, stated, path);
    }
    // A wrong key is accepted by the key call itself; only a read shows it.
    const int probe =
        sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (probe != SQLITE_OK)
        openFailed(raw, probe, path);
    // Room for the pages of a period of 100,000 agents: a grid reads its rows by id, in sort
    // order, all over the table, and each page that had to be read again would be decrypted
    // again. The cache only grows as pages are read, so small files never take it.
    sqlite3_exec(raw, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    registerFunctions(raw);
    return db;
}

DbError notOpen() {
    return {DbErrorNumber::CannotOpen, QStringLiteral("La base de datos no está abierta.")};
}

// A value left out would be stored as null, or in a statement run again as the last run's.
void bindAll(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params, const QString& sql) {
    if (params.size() != sqlite3_bind_parameter_count(stmt))
        throw translatedError(nullptr, SQLITE_RANGE, sql);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw translatedError(db, rc, sql);
    }
}

// An empty file is an empty database to the engine, which attaches only files that exist
// (connections are opened without the right to create). Made in one step with the test that
// it was not there, so a file left by someone else is never taken over.
void makeEmptyFile(const QString& path) {
    const int fd = openPrivateFile(path, O_WRONLY | O_EXCL);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    const int error = errno;
    if (error == EEXIST)
        throw existingDatabase(path);
    throw DbError(
        DbErrorNumber::CannotOpen,
        QStringLiteral("No se puede crear el archivo '%1': %2.").arg(path, systemErrorText(error)));
}

// The path of a file that is there: the engine, opened without the right to create, would say
// only that it cannot open it.
const QString& existingFile(const QString& path) {
    if (!QFileInfo::exists(path))
        throw DbError(DbErrorNumber::FileNotFound,
                      QStringLiteral("No se encuentra el archivo '%1'.")
                          .arg(QDir::toNativeSeparators(QDir::cleanPath(path))));
    return path;
}

} // namespace

Statement::Statement(std::shared_ptr<sqlite3> db, sqlite3_stmt* stmt, QString sql)
    : m_db(std::move(db))
    , m_stmt(stmt)
    , m_sql(std::move(sql)) {}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::move(other.m_db))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_sql(std::move(other.m_sql))
    , m_done(other.m_done)
    , m_started(other.m_started)
    , m_pending(other.m_pending) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = std::move(other.m_db);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_sql = std::move(other.m_sql);
        m_done = other.m_done;
        m_started = other.m_started;
        m_pending = other.m_pending;
    }
    return *this;
}

Statement::~Statement() {
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

// A statement at rest holds no lock and no pending work, so the transaction around it may end.
void Statement::rewind() {
    sqlite3_reset(m_stmt);
    m_done = false;
    m_started = false;
    m_pending = false;
}

void Statement::bind(const QVariantList& params) {
    if (!m_stmt)
        throw notOpen();
    rewind();
    bindAll(m_db.get(), m_stmt, params, m_sql);
}

void Statement::execute(const QVariantList& params) {
    bind(params);
    while (next()) {
    }
}

void Statement::executeRow(std::initializer_list<BoundValue> values) {
    if (!m_stmt)
        throw notOpen();
    rewind();
    if (qsizetype(values.size()) != sqlite3_bind_parameter_count(m_stmt))
        throw translatedError(nullptr, SQLITE_RANGE, m_sql);
    int index = 0;
    // Each text is copied by the engine as it is bound: one buffer serves every one of them.
    thread_local QByteArray utf8;
    for (const BoundValue& value : values) {
        ++index;
        int rc = SQLITE_OK;
        if (!value.m_isText) {
            rc = sqlite3_bind_double(m_stmt, index, value.m_number);
        } else {
            const QStringView text = value.m_text;
            utf8.resize(text.size());
            bool ascii = true;
            for (qsizetype i = 0; i < text.size() && ascii; ++i) {
                ascii = text[i].unicode() < 0x80;
                utf8[i] = char(text[i].unicode());
            }
            if (!ascii)
                utf8 = text.toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw translatedError(m_db.get(), rc, m_sql);
    }
    while (next()) {
    }
}

bool Statement::hasRows() {
    if (!m_started) {
        m_pending = next();
        return m_pending;
    }
    return m_pending || !m_done;
}

bool Statement::next() {
    if (m_pending) {
        m_pending = false;
        return true;
    }
    m_started = true;
    if (!m_stmt || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        return false;
    }
    const DbError error = translatedError(m_db.get(), rc, m_sql);
    sqlite3_reset(m_stmt);
    throw error;
}

int Statement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int Statement::indexOf(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                              sqlite3_column_bytes(m_stmt, column)));
    }
}

Statement::Storage Statement::storage(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_NULL:
        return Storage::Null;
    case SQLITE_BLOB:
        return Storage::Blob;
    default:
        return Storage::Text;
    }
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QByteArrayView Statement::bytes(int column) const {
    // The pointer first: the length is the one of the form it was asked in.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

QVariant Statement::value(const QString& name) const {
    const int column = indexOf(name);
    if (column < 0)
        throw itemNotFound(name);
    return value(column);
}

Database::Database(std::shared_ptr<sqlite3> db, QString path)
    : m_db(std::move(db))
    , m_path(std::move(path)) {}

Database::~Database() = default;

Database Database::open(const QString& path, const QString& connect) {
    return Database(openConnection(existingFile(path), connect, SQLITE_OPEN_READWRITE), path);
}

Database Database::create(const QString& path, const QString& connect) {
    if (QFileInfo::exists(path))
        throw existingDatabase(path);
    if (passwordOf(connect).isEmpty())
        throw DbError(DbErrorNumber::WrongPassword,
                      QStringLiteral("No se puede crear una base de datos sin contraseña."));
    if (path == QLatin1String(":memory:"))
        return Database(openConnection(path, connect, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
                        path);
    // The engine would make the file with the umask's mode: made first, it is the owner's.
    makeEmptyFile(path);
    try {
        return Database(openConnection(path, connect, SQLITE_OPEN_READWRITE), path);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

Database Database::openToRead(const QString& path, const QString& connect) {
    return Database(openConnection(existingFile(path), connect, SQLITE_OPEN_READONLY), path);
}

void Database::exportTo(const QString& path, const QString& connect) {
    const QString schema = QStringLiteral("compactada");
    attachNew(path, schema, connect);
    try {
        scalar(QStringLiteral("SELECT sqlcipher_export('compactada')"));
        detach(schema);
    } catch (...) {
        try {
            detach(schema);
        } catch (const DbError&) {
            // Never attached, or detached already.
        }
        QFile::remove(path);
        throw;
    }
}

void Database::attachNew(const QString& path, const QString& schema, const QString& connect) {
    makeEmptyFile(path);
    try {
        attach(path, schema, connect);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void Database::attach(const QString& path, const QString& schema, const QString& connect) {
    // Name and key go in as values: neither is ever part of the statement's text. Without a KEY
    // the engine keys the file with this connection's key, as derived already.
    if (connect.isEmpty())
        execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), {path});
    else
        execute(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(schema),
                {path, passwordOf(connect)});
    // An attached file takes the engine's own format unless told ours.
    if (const int rc = stateFileFormat(m_db.get(), schema); rc != SQLITE_OK) {
        const DbError error = translatedError(m_db.get(), rc, QString());
        detach(schema);
        throw error;
    }
}

void Database::detach(const QString& schema) {
    execute(QStringLiteral("DETACH DATABASE ") + schema);
}

void LockedFile::read(qint64 offset, char* into, int length) const {
    if (const int rc = m_file->pMethods->xRead(m_file, into, length, offset); rc != SQLITE_OK)
        throw byFileSystem(rc & 0xff, errno, QString());
}

void Database::readFileBytes(const std::function<void(const LockedFile&)>& work) {
    if (!m_db)
        throw notOpen();
    if (m_savepointDepth > 0 || !sqlite3_get_autocommit(m_db.get()))
        throw DbError(DbErrorNumber::EngineFault,
                      QStringLiteral("Falla interna: no se puede copiar la base de datos con una "
                                     "transacción abierta."));
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(m_db.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        throw notOpen();
    Transaction reading(*this);
    // The first read takes the shared lock, which keeps every writer off until the end.
    scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK)
        throw byFileSystem(rc & 0xff, errno, QString());
    work(LockedFile(file, size));
    reading.commit();
}

QString Database::fileFormatStatements() {
    return fileFormatOf(QStringLiteral("main"));
}

void Database::close() {
    m_db.reset();
    m_savepointDepth = 0;
}

Statement Database::prepare(const QString& sql) {
    if (!m_db)
        throw notOpen();
    const QString statement = withSizeChecks(sql);
    const QByteArray utf8 = withCallableJoinWords(statement).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(m_db.get(), utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw translatedError(m_db.get(), rc, sql);
    return Statement(m_db, stmt, statement);
}

void Database::execute(const QString& sql, const QVariantList& params) {
    prepare(sql).execute(params);
}

Query Database::query(const QString& sql, const QVariantList& params) {
    Statement rows = prepare(sql);
    rows.bind(params);
    return rows;
}

void Database::executeWithoutOverwriting(const QString& sql, const QVariantList& params) {
    const QString before = QString::number(scalar(QStringLiteral("PRAGMA secure_delete")).toInt());
    const QString restore = QStringLiteral("PRAGMA secure_delete = ") + before;
    execute(QStringLiteral("PRAGMA secure_delete = 0"));
    try {
        execute(sql, params);
    } catch (...) {
        // The statement's own failure is the one to tell, not a second one of the setting.
        try {
            execute(restore);
        } catch (const DbError&) {
        }
        throw;
    }
    execute(restore);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Query rows = query(sql, params);
    return rows.next() ? rows.value(0) : QVariant();
}

bool Database::tableExists(const QString& name) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', "
                                 "'view') AND name = ? COLLATE NOCASE"),
                  {name})
               .toInt() > 0;
}

QStringList Database::tableNames() {
    QStringList names;
    Query rows = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                      "name NOT LIKE 'sqlite_%' ORDER BY name COLLATE NOCASE"));
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

int Database::changes() const {
    return m_db ? sqlite3_changes(m_db.get()) : 0;
}

Transaction::Transaction(Database& db)
    : m_db(db)
    , m_name(QStringLiteral("unit%1").arg(++db.m_savepointDepth)) {
    try {
        m_db.execute(QStringLiteral("SAVEPOINT ") + m_name);
    } catch (...) {
        --m_db.m_savepointDepth;
        throw;
    }
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    --m_db.m_savepointDepth;
    if (!m_db.isOpen())
        return;
    try {
        m_db.execute(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.execute(QStringLiteral("RELEASE ") + m_name);
    } catch (const DbError&) {
        // The engine already undid the unit (a failed COMMIT rolls back by itself).
    }
}

void Transaction::commit() {
    m_db.execute(QStringLiteral("RELEASE ") + m_name);
    m_open = false;
    --m_db.m_savepointDepth;
}

} // namespace sorteval
