/*
 * Writes a period's filing file and its generation date as one unit. The expected totals give a
 * verification number, which names the file and goes into record 01. The header, record 01, the
 * database rows and record 04 are then streamed through one writer, and the number is computed
 * again from what was written. The number and the file name travel in the shared session(), so
 * they must be set before writing starts. Failures move up as exceptions and end as the result's
 * text.
 */
#include "filing/GeneroPresentacion.h"

#include "data/Connections.h"
#include "filing/FilingFolder.h"
#include "filing/FilingRecords.h"
#include "filing/KeptFilings.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "rules/FixedWidthText.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>

#include <cmath>
#include <new>

namespace sorteval {

namespace {

// Why the run stopped, in words for the user.
[[noreturn]] void fail(const QString& reason) {
    throw FailureException({reason});
}

// The text the general number conversion gives: no grouping, the regional decimal separator,
// no trailing zeros, at most 15 significant digits.
QString generalNumberText(double value) {
    // With ',' as the separator, 1234.50 becomes "1234,5".
    return QString::number(value, 'g', 15).replace(u'.', session().DecimalSeparator);
}

// Turns written lines into calls of the user's progress callback. An empty callback is allowed.
class ProgressMeter {
public:
    ProgressMeter(const std::function<void(double)>& callback, double total)
        : m_callback(callback)
        , m_total(total) {}
    void line() {
        ++m_lines;
        const double percentage = m_lines * 100 / m_total;
        if (m_callback && std::floor(percentage) != m_shown) {
            m_shown = std::floor(percentage);
            m_callback(percentage);
        }
    }
    void done() {
        if (m_callback)
            m_callback(100);
    }

private:
    // Held by reference: the caller's function must outlive the meter.
    const std::function<void(double)>& m_callback;
    double m_total;
    double m_lines = 0;
    double m_shown = -1;
};

// Takes text through write() and ready-made bytes through lines() and endLine(). Both go into the
// same buffer, so the order of the calls is the order in the file.
class FilingWriter {
public:
    explicit FilingWriter(const QString& path)
        : m_file(path)
        , m_encoder("windows-1252") {
        if (!m_encoder.isValid())
            fail(QStringLiteral("El sistema no dispone de la página de códigos Windows-1252."));
        if (!m_file.open())
            fail(m_file.failure());
        m_lines.reserve(BlockSize);
    }

    void write(const QString& line) {
        // The encoder flags a character that Windows-1252 lacks, and the run then stops before the
        // line reaches the buffer.
        const QByteArray bytes = m_encoder(line + QStringLiteral("\r\n"));
        if (m_encoder.hasError())
            fail(QStringLiteral("Una línea del archivo no se puede escribir en la página de "
                                "códigos Windows-1252."));
        m_lines += bytes;
        flush();
    }

    // The lines of records built as bytes; each gets its line end. They are written in blocks.
    QByteArray& lines() { return m_lines; }
    void endLine() {
        m_lines += "\r\n";
        // Flushing above 16384 - 1024 = 15360 bytes leaves room for one more line within the
        // reserved block. Lines of 196 bytes, record 02 with its line end, flush at the 79th
        // (15484 bytes).
        if (m_lines.size() > BlockSize - LongestLine)
            flush();
    }

    // Flushes and puts the file under its name; until then it does not exist.
    void commit() {
        flush();
        if (!m_file.commit())
            fail(m_file.failure());
    }

private:
    // The block is reserved once and never outgrown: no record line comes near this length.
    static constexpr qsizetype BlockSize = 1 << 14;
    static constexpr qsizetype LongestLine = 1 << 10;

    void flush() {
        if (!m_file.write(m_lines))
            fail(m_file.failure());
        // resize(0) keeps the reserved capacity for the next block; clear() would give it up.
        m_lines.resize(0);
    }

    AtomicFile m_file;
    QStringEncoder m_encoder;
    QByteArray m_lines;
};

// What was really read and written, to be compared with the figures counted beforehand. The
// amounts are whole cents, so their sum has no rounding error.
struct WrittenFigures {
    qint64 subjects = 0;
    qint64 commissions = 0;
    qint64 cents = 0;
};

// Writes the subjects as records 02, then the commissions as records 03, one row at a time. Both
// queries use the same period filter.
WrittenFigures writeMovements(FilingWriter& out, ProgressMeter& progress) {
    const SessionContext& s = session();
    WrittenFigures written;
    Query subjects = periodSubjects(LocalDatabase(), s.PeriodFilter);
    while (subjects.next()) {
        progress.line();
        appendRecord02(subjectOf(subjects), out.lines());
        out.endLine();
        ++written.subjects;
    }
    Query rows = periodCommissions(LocalDatabase(), s.PeriodFilter);
    const QByteArray year = s.PeriodYear.toLatin1();
    while (rows.next()) {
        progress.line();
        qint64 cents = 0;
        appendRecord03(year, commissionOf(rows), &cents, out.lines());
        out.endLine();
        ++written.commissions;
        written.cents += cents;
    }
    return written;
}

// Runs twice in a generation with the same time: first on the expected totals, then on the written
// ones. The control sum is the argument that may differ.
QString verificationNumber(const FilingOptions& options, const QString& controlSum,
                           const QString& time) {
    const std::unique_ptr<VerificationComponent> component =
        options.component ? options.component() : createVerificationComponent();
    if (!component)
        fail(QStringLiteral("No se puede crear el componente de verificación."));
    return component->ComputeVerificationNumber(
        Format(session().InformantCuit, QStringLiteral("##-########-#")), session().PeriodYear,
        controlSum, time);
}

QString executableDate(const FilingOptions& options) {
    const QString path =
        options.executablePath.isEmpty() ? mainProgramPath() : options.executablePath;
    // Existence is checked first because a missing file has no valid date, and record 04 would get
    // an empty text.
    const QFileInfo info(path);
    if (!info.exists())
        fail(QStringLiteral("No se encuentra el programa %1.").arg(path));
    return info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The staging folder is made the first time a file is staged there, for its owner alone.
void makeStagingFolder(const QString& folder) {
    // createPrivateFolder returns a failure or nothing, so a true result here means the folder
    // could not be made.
    if (createPrivateFolder(folder))
        fail(QStringLiteral("No se puede crear la carpeta %1, donde se deja el archivo de la "
                            "presentación. Verifique que la unidad esté disponible y que tenga "
                            "permiso para escribir en ella.")
                 .arg(QDir::toNativeSeparators(folder)));
}

// Needs VerificationNumber and OutputFileName already set in session(). Throws when a step fails;
// the caller removes the run's files.
void writeAndStage(const FilingFigures& data, const FilingOptions& options, const QDateTime& now,
                   const QString& time) {
    SessionContext& s = session();
    // The counts arrive as doubles; whole numbers are needed for the records and for the exact
    // comparison after writing.
    const qint64 subjects = std::llround(data.pCantSuj);
    const qint64 commissions = std::llround(data.pCantCom);
    const QString staged = s.WindowsFolder + s.OutputFileName;
    const QString exeDate = executableDate(options);

    Record01Data head;
    head.cuitDigits = s.informantCuitDigits();
    head.year = s.PeriodYear;
    head.sequence = s.PeriodSequence;
    head.name = s.InformantName;
    head.time = time;
    head.verificationNumber = s.VerificationNumber;
    head.versionLabel = options.versionLabel.isEmpty() ? VersionLabel() : options.versionLabel;
    head.records = subjects + commissions;
    const QString record01 = buildRecord01(head);

    makeStagingFolder(s.WindowsFolder);
    // Another installation may stage in the same folder; one run at a time sweeps and writes.
    const FolderLock stagingLock(s.WindowsFolder);
    // The lock is a local of this function, so it is still held while the file is put in place and
    // the earlier filings are removed.
    const FilingFolder folder(s.WindowsFolder, record01);
    folder.sweepTemporaries();
    // Earlier versions wrote the file in the program folder first.
    QFile::remove(s.AppFolder + s.OutputFileName);
    FilingWriter out(staged);
    ProgressMeter progress(options.progress, double(subjects + commissions + 2));
    progress.line();
    // The 2 stands for records 01 and 04; the header does not count itself. One subject and two
    // commissions give 5.
    out.write(buildHeaderLine(subjects + commissions + 2));
    out.write(record01);

    const WrittenFigures figures = s.PeriodNoMovements == QLatin1String("N")
                                       ? writeMovements(out, progress)
                                       : WrittenFigures{};
    // The header and record 01 already carry the counted figures, so rows added or removed since
    // the count would make the file contradict itself.
    if (figures.subjects != subjects || figures.commissions != commissions)
        fail(QStringLiteral("Los datos del período cambiaron durante la generación: se contaron "
                            "%1 sujetos y %2 comisiones y se leyeron %3 y %4.")
                 .arg(subjects)
                 .arg(commissions)
                 .arg(figures.subjects)
                 .arg(figures.commissions));
    // Each record counts as one unit, hence 100 cents. Three rows totalling 1234.50 give 300 +
    // 123450 = 123750 cents, which matches the expected sum of 3 + 1234.5 = 1237.5.
    const QString writtenSum =
        controlSumText((figures.subjects + figures.commissions) * 100 + figures.cents);
    // The number went into record 01 before any row was read, so it must still hold for the
    // amounts written.
    if (verificationNumber(options, writtenSum, time) != s.VerificationNumber)
        fail(QStringLiteral("El total de comisiones (%1) no coincide con la suma de los importes "
                            "escritos en el archivo.")
                 .arg(generalNumberText(data.pTtalCom)));

    out.write(buildRecord04(s.InformantAddress, subjects, commissions, exeDate,
                            now.date().toString(QStringLiteral("yyyyMMdd"))));
    progress.done();

    // The date is updated first but committed last. If placing the file or keeping its copy
    // throws, work.commit() is not reached.
    Transaction work(LocalDatabase());
    LocalDatabase().execute(
        QStringLiteral("UPDATE Cabecera SET FechaGeneracion = ? Where ") + s.PeriodFilter,
        {InviertoFecha(now.date().toString(QStringLiteral("dd/MM/yyyy")), true)});
    // The staged file must have its final name before keepFiling can link or copy it.
    out.commit();
    const QString kept =
        keepFiling(staged, s.informantCuitDigits(), s.PeriodYear, s.PeriodSequence);
    try {
        work.commit();
    } catch (const DbError&) {
        // The period did not record this file, so both names go. The kept one is removed here
        // because the caller knows only the staged path.
        QFile::remove(staged);
        QFile::remove(kept);
        throw;
    }
    // Only once the period records this file: until then the earlier one stays the filing.
    folder.removeEarlierFilings(s.OutputFileName);
    // The kept file has the same name as the staged one. path() drops the final slash, so it is
    // put back.
    FilingFolder(QFileInfo(kept).path() + u'/', record01).removeEarlierFilings(s.OutputFileName);
}

FilingResult generate(const FilingFigures& data, const FilingOptions& options) {
    SessionContext& s = session();
    // Read once, so the number, record 01 and the dates agree even if the run crosses midnight.
    const QDateTime now = clock().now();
    const QString time = now.toString(QStringLiteral("HHmmss"));
    FilingResult result;
    QString number;
    try {
        number = verificationNumber(
            options, generalNumberText(data.pCantSuj + data.pCantCom + data.pTtalCom), time);
    } catch (const FailureException& e) {
        result.failure = e.failure();
        return result;
    }
    // The number starts the file name, so an empty one, or one with a slash or a dot, is refused
    // before any file is touched.
    static const QRegularExpression usable(QStringLiteral("^[0-9A-Za-z]+$"));
    if (!usable.match(number).hasMatch()) {
        result.failure = {QStringLiteral("El componente de verificación no devolvió un número.")};
        return result;
    }
    // writeAndStage reads both from the session. They stay set even when the run fails.
    s.VerificationNumber = number;
    s.OutputFileName = number + FilingLayout::FileSuffix;
    const auto removeRunFiles = [&s] {
        QFile::remove(s.AppFolder + s.OutputFileName);
        QFile::remove(s.WindowsFolder + s.OutputFileName);
    };
    try {
        writeAndStage(data, options, now, time);
        result.ok = true;
        result.path = s.WindowsFolder + s.OutputFileName;
        return result;
    } catch (const FailureException& e) {
        result.failure = e.failure();
    } catch (...) {
        // Memory running out or any other failure leaves no file of the run either.
        removeRunFiles();
        throw;
    }
    // By now the writer and the folder lock of writeAndStage have been destroyed.
    removeRunFiles();
    return result;
}

} // namespace

QString mainProgramPath() {
#ifdef Q_OS_WIN
    return session().AppFolder + QStringLiteral("dalmor.exe");
#else
    return session().AppFolder + QStringLiteral("dalmor");
#endif
}

FilingResult GeneroPresentacion(const FilingFigures& data, const FilingOptions& options) {
    FilingResult result;
    try {
        // bad_alloc is caught ahead of its base std::exception, so the user gets a readable text
        // instead of what().
        return generate(data, options);
    } catch (const std::bad_alloc&) {
        result.failure = {QStringLiteral(
            "No hay memoria suficiente para generar el archivo de la presentación.")};
    } catch (const std::exception& failure) {
        result.failure = {QString::fromUtf8(failure.what())};
    }
    return result;
}

} // namespace sorteval
