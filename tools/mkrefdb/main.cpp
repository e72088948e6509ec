// Builds one encrypted database file from ';'-separated text sources, one source per table,
// named after it. The first line of a source holds the column definitions ("Codigo Double
// PRIMARY KEY;Descripcion Text(50)"), every other line one row; a cell may be quoted ("a;b",
// inner quotes doubled), and an empty cell is stored as null. The password comes from the
// program's configuration file, so the files open with the same key as the program uses.

#include "data/Database.h"
#include "data/Schema.h"
#include "session/Config.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <stdexcept>

using namespace sorteval;

namespace {

// Turns each text source into a table of a fresh encrypted database. `main` hands the paths to
// `build`, which loads the configuration, parses every source into memory with `readSource` and
// `cellsOf`, and only then replaces the output and has `writeTable` fill it. The header cells do
// double duty: they go into the CREATE TABLE and also decide, through `isNumeric`, how each
// column's cells are bound. Every error these functions detect ends in `fail`, whose exception
// unwinds to `main` and becomes a message and exit status 1.
struct Source {
    QString table;
    QStringList definitions;
    QList<QStringList> rows;
};

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// Works on one line at a time, so a quoted cell cannot span lines. The result has at least one
// cell: `1;"a;b";` gives `1`, `a;b` and an empty third cell.
QStringList cellsOf(const QString& line) {
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // A doubled quote must be tested before the closing one; the extra step over `i` keeps
            // its second half from ending the cell.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no ';' after it, so it is added here.
    cells << cell;
    return cells;
}

Source readSource(const QString& path) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    Source source;
    source.table = QFileInfo(path).completeBaseName();
    // The name goes unquoted into the SQL of `writeTable`, so only a plain identifier passes;
    // `a.b.csv` yields `a.b` and is refused.
    if (!identifier.match(source.table).hasMatch())
        fail(QStringLiteral("%1: the file name is not a table name").arg(path));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    int number = 0;
    for (const QString& raw : lines) {
        // Blank lines count too, so the number in a message matches the line in the file.
        ++number;
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = cellsOf(line);
        if (source.definitions.isEmpty()) {
            source.definitions = cells;
            continue;
        }
        // `valuesOf` indexes the definitions by cell position and relies on this equality.
        if (cells.size() != source.definitions.size())
            fail(QStringLiteral("%1:%2: %3 cells where the header defines %4")
                     .arg(path)
                     .arg(number)
                     .arg(cells.size())
                     .arg(source.definitions.size()));
        source.rows << cells;
    }
    if (source.definitions.isEmpty())
        fail(QStringLiteral("%1: no column definitions").arg(path));
    return source;
}

// Looks at the second word: `Codigo  Double PRIMARY KEY` gives `Double`, the doubled blank being
// collapsed first. Columns of other types are bound as text.
bool isNumeric(const QString& definition) {
    const QString type = definition.simplified().section(u' ', 1, 1);
    return type.compare(QLatin1String("Double"), Qt::CaseInsensitive) == 0;
}

QVariantList valuesOf(const Source& source, const QStringList& cells) {
    QVariantList values;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Quotes are already gone, so `""` is null as well. A cell of blanks is not: it stays
        // text, or fails in a Double column.
        if (cells[i].isEmpty()) {
            values << QVariant();
        } else if (isNumeric(source.definitions[i])) {
            bool ok = false;
            // Takes a point as decimal separator whatever the locale: `1.5` passes, `1,5` fails.
            const double number = cells[i].trimmed().toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("%1: '%2' is not a number").arg(source.table, cells[i]));
            values << number;
        } else {
            values << cells[i];
        }
    }
    return values;
}

void writeTable(Database& db, const Source& source) {
    db.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                   .arg(source.table, source.definitions.join(QStringLiteral(", "))));
    // One placeholder per column, `?,?,?` for three, filled by position in header order.
    Statement insert = db.prepare(
        QStringLiteral("INSERT INTO %1 VALUES (%2)")
            .arg(source.table,
                 QStringList(source.definitions.size(), QStringLiteral("?")).join(u',')));
    for (const QStringList& cells : source.rows)
        insert.execute(valuesOf(source, cells));
}

void build(const QString& iniPath, const QString& output, const QStringList& paths) {
    QString error;
    const std::optional<Config> settings = Config::load(iniPath, &error);
    if (!settings)
        fail(error);
    // Must come before the database is created, since its password is taken from the
    // configuration.
    installConfig(*settings);
    QList<Source> sources;
    for (const QString& path : paths)
        sources << readSource(path);
    // Reached only once all sources are parsed, so a malformed one leaves the previous output in
    // place. Numbers are converted later, during the writing.
    if (QFile::exists(output) && !QFile::remove(output))
        fail(QStringLiteral("cannot replace %1").arg(output));
    try {
        createDatabaseFile(output, [&](Database& db) {
            for (const Source& source : sources)
                writeTable(db, source);
        });
    } catch (const DbError& e) {
        // Rethrown as the same exception `fail` raises elsewhere; a `fail` inside the callback is
        // not a `DbError` and goes straight to `main`.
        fail(QString::fromUtf8(e.what()));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Program name, configuration, output and at least one source.
    if (argc < 4) {
        std::fprintf(stderr, "usage: mkrefdb <config.ini> <output.mdb> <table.csv>...\n");
        return 2;
    }
    QStringList sources;
    for (int i = 3; i < argc; ++i)
        sources << QString::fromLocal8Bit(argv[i]);
    try {
        build(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), sources);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkrefdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
