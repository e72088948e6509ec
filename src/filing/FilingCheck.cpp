/*
 * Checks a filing as a stream of bytes and collects its faults, each with a line number, or 0 for
 * the file as a whole. Blocks are cut into lines; the first is checked as the header and the
 * others as records, which also build up the counts, the cents and the list of agents. The end of
 * the run compares these with what the header and records 01 and 04 declare, and computes the
 * verification number again. Plain files and the content of packages go through the same checker,
 * which serves one filing: blocks in file order, then finish.
 */
#include "filing/FilingCheck.h"

#include "filing/FilingRecords.h"
#include "platform/Files.h"
#include "platform/PackagingLibrary.h"
#include "platform/VerificationComponent.h"
#include "rules/mdlRutinas.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sorteval {

namespace {

// Runs on every character of a filing of up to a quarter of a gigabyte: a plain loop over the
// code units, quick in a debug build too.
bool cleanText(QStringView text) {
    for (const char16_t* c = text.utf16(); c != text.utf16() + text.size(); ++c) {
        // The range from '-' to '9' also takes in '.' and '/', which lie between them. A comma or
        // an accented letter is refused; an empty text passes.
        const bool clean = (*c >= u'A' && *c <= u'Z') || (*c >= u'a' && *c <= u'z') ||
                           (*c >= u'-' && *c <= u'9') || *c == u' ';
        if (!clean)
            return false;
    }
    return true;
}

bool record04Text(QStringView text) {
    return std::all_of(text.begin(), text.end(), isRecord04Character);
}

// A longer line is refused before it is read whole.
constexpr qint64 LongestLine = FilingLayout::LongestLine;

// Record 01's positions after the verification number move with its length.
constexpr int CountAt = 244 + VerificationComponent::NumberLength;

using FilingLayout::RecordField;

// One record type: its length and the fields that hold digits only, cleaned text, or text as
// record 04 writes it.
struct Tipo {
    // Lengths count characters without the line ending, and field positions start at 1.
    int length;
    QList<RecordField> digits;
    QList<RecordField> texts;
    QList<RecordField> record04Texts = {};
};

// Any type other than 01, 02 and 03 gets the layout of 04, so the caller must have refused unknown
// types before. The layouts are built once and handed out by reference.
const Tipo& layout(const QString& type) {
    static const Tipo r01{FilingLayout::record01Length(VerificationComponent::NumberLength),
                          {{3, 11, "CUIT del informante"},
                           {14, 4, "período"},
                           {18, 2, "secuencia"},
                           {220, 6, "hora"},
                           {233, VerificationComponent::NumberLength, "número de verificación"},
                           {CountAt, 6, "cantidad de registros"}},
                          {{20, 200, "denominación del informante"}}};
    static const Tipo r02{
        FilingLayout::Record02Length,
        {FilingLayout::Record02Cuit, FilingLayout::Record02Province},
        {std::begin(FilingLayout::Record02Texts), std::end(FilingLayout::Record02Texts)}};
    static const Tipo r03{FilingLayout::Record03Length,
                          {{3, 4, "período"},
                           {7, 2, "mes"},
                           {9, 11, "CUIT"},
                           {20, 3, "código de juego"},
                           {23, 11, "importe"}},
                          {}};
    static const Tipo r04{FilingLayout::Record04Length,
                          {{153, 6, "cantidad de sujetos"},
                           {159, 6, "cantidad de comisiones"},
                           {185, 8, "fecha de generación"}},
                          {},
                          {{3, 150, "domicilio del informante"}, {165, 20, "fecha del programa"}}};
    if (type == QLatin1String("01"))
        return r01;
    if (type == QLatin1String("02"))
        return r02;
    if (type == QLatin1String("03"))
        return r03;
    return r04;
}

// Positions count from 1: from 3 and width 11 gives the characters at indexes 2 to 12. On a line
// that is too short the view is shorter or empty. It points into the line's own text, so the line
// must outlive it.
QStringView field(const QString& line, int from, int width) {
    return QStringView(line).mid(from - 1, width);
}

// The codes after the verification number are found by counting back from CountAt. With a number
// of N characters from position 233, the form number starts at 233 + N, the version at 237 + N,
// the two zeros at 242 + N and the count at 244 + N.
bool fixedFieldsOk(const QString& record01) {
    const QStringView version = field(record01, CountAt - 7, 5);
    return field(record01, 226, 7) == QLatin1String("0103494") &&
           field(record01, CountAt - 11, 4) == FilingLayout::FormNumber &&
           (version == QLatin1String("00100") || version == QLatin1String("B0100")) &&
           field(record01, CountAt - 2, 2) == QLatin1String("00");
}

// The executable's date as the writer puts it: "dd/mm/yyyy HH:mm:ss" and one blank.
bool programDateOk(QStringView text) {
    // Indexes 10 and 19 are read directly, so the text must have its 20 characters. The field
    // comes from a record 04 whose length checkFields has already accepted.
    return QDate::fromString(text.left(10).toString(), QStringLiteral("dd/MM/yyyy")).isValid() &&
           text[10] == u' ' &&
           QTime::fromString(text.mid(11, 8).toString(), QStringLiteral("HH:mm:ss")).isValid() &&
           text[19] == u' ';
}

} // namespace

// Takes the line ending off and decodes the rest. A wrong ending is reported but the text is still
// returned, so the record's own checks run as well. Only the last line of a file can arrive here
// without LF.
QString FilingChecker::lineText(int number, QByteArray raw) {
    if (!raw.endsWith('\n')) {
        fault(number, QStringLiteral("la última línea no termina en CR LF"));
    } else {
        raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        else
            fault(number, QStringLiteral("la línea termina en LF sin CR"));
    }
    // The CR of a proper ending is gone by now, so one still here is inside the line or at the end
    // of a last line without LF.
    if (raw.contains('\r'))
        fault(number, QStringLiteral("la línea contiene un CR suelto"));
    return m_decoder(raw);
}

void FilingChecker::checkHeader(const QString& line) {
    // The length is tested first, so the six digits are read only from a line of the right size.
    // After a fault m_headerCount is left untouched, and checkTotals compares it only when it is
    // not negative.
    if (line.size() != FilingLayout::HeaderLength || !line.startsWith(FilingLayout::HeaderPrefix) ||
        !SoloNumeros(field(line, 14, 6))) {
        fault(1, QStringLiteral("el encabezado debe ser \"HEAD10 01 01 \" y seis dígitos"));
        return;
    }
    m_headerCount = field(line, 14, 6).toLongLong();
}

// The result says whether the numeric fields can be read: a wrong length or a non-digit makes it
// false. Characters not admitted in a text field are reported too, but leave it true, since no
// count or sum is taken from them.
bool FilingChecker::checkFields(int number, const QString& line, const QString& type) {
    const Tipo& t = layout(type);
    if (line.size() != t.length) {
        fault(number, QStringLiteral("el registro %1 debe tener %2 caracteres y tiene %3")
                          .arg(type)
                          .arg(t.length)
                          .arg(line.size()));
        // With a wrong length the positions no longer mean anything, so the fields are not looked
        // at and one fault stands for the line.
        return false;
    }
    bool ok = true;
    for (const RecordField& c : t.digits) {
        if (!SoloNumeros(field(line, c.from, c.width))) {
            fault(number, QStringLiteral("el campo %1 del registro %2 debe tener sólo dígitos")
                              .arg(QString::fromUtf8(c.name), type));
            ok = false;
        }
    }
    const auto checkTexts = [&](const QList<RecordField>& fields, bool (*allowed)(QStringView)) {
        for (const RecordField& c : fields) {
            if (!allowed(field(line, c.from, c.width)))
                fault(number, QStringLiteral("el campo %1 del registro %2 tiene caracteres no "
                                             "admitidos")
                                  .arg(QString::fromUtf8(c.name), type));
        }
    };
    checkTexts(t.texts, cleanText);
    checkTexts(t.record04Texts, record04Text);
    return ok;
}

void FilingChecker::checkRecord(int number, const QString& line) {
    const QString type = line.left(2);
    static const QStringList types{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                   QStringLiteral("04")};
    // The rank is the type's place in the list, 1 to 4; an unknown type gives -1 + 1 = 0.
    const int rank = int(types.indexOf(type)) + 1;
    if (rank == 0) {
        fault(number, QStringLiteral("tipo de registro desconocido \"%1\"").arg(type));
        return;
    }
    const bool inOrder = number == 2 ? rank == 1 : rank > 1 && rank >= m_rank && m_rank < 4;
    if (!inOrder) {
        fault(number, QStringLiteral("el registro %1 está fuera de orden").arg(type));
        // A misplaced 01 or 04 is dropped, so it cannot replace the one already kept for the
        // totals. A misplaced 02 or 03 goes on and is counted, because the declared counts are
        // compared with the lines the file really has.
        if (rank == 1 || rank == 4)
            return;
    }
    // The highest rank seen is kept, so a late 02 does not make the commissions after it look
    // early.
    m_rank = std::max(m_rank, rank);
    const bool fieldsOk = checkFields(number, line, type);
    if (rank == 1) {
        // m_record01 stays empty when its fields are faulty; the period check of the commissions
        // and most of checkTotals are then skipped. Wrong fixed codes do not prevent keeping it.
        if (fieldsOk)
            m_record01 = line;
        if (fieldsOk && !fixedFieldsOk(line))
            fault(number, QStringLiteral("los códigos fijos del registro 01 no son \"0103\", "
                                         "\"494\", \"0839\", \"00100\" o \"B0100\" y \"00\""));
    } else if (rank == 2) {
        ++m_subjects;
        const QString cuit = field(line, 33, 11).toString();
        // Comparing as text gives the numeric order, since the CUITs of well-formed records are
        // all 11 digits wide.
        if (cuit < m_lastSubject)
            fault(number, QStringLiteral("los sujetos no están ordenados por CUIT"));
        m_lastSubject = cuit;
        // An agent after the commissions is out of order already; leaving it out keeps the
        // list sorted once.
        if (m_rank == 2 && SoloNumeros(cuit))
            m_agents.push_back(cuit.toLongLong());
    } else if (rank == 3) {
        checkCommission(number, line, fieldsOk);
    } else {
        m_record04Line = number;
        if (fieldsOk)
            checkRecord04(number, line);
        // The "?" marks a record 04 that is there but cannot be read. Not being empty, it is not
        // reported as missing, and its length keeps checkTotals from reading counts out of it.
        m_record04 = fieldsOk ? line : QStringLiteral("?");
    }
}

void FilingChecker::checkCommission(int number, const QString& line, bool fieldsOk) {
    // Counted before any check, so a faulty commission still weighs in the comparison with the
    // declared totals.
    ++m_commissions;
    // Within one agent the months follow their stored text, not the written digits.
    const QString cuit = field(line, 9, 11).toString();
    // Only a smaller CUIT is a fault: several commissions of one agent follow each other with the
    // same one.
    if (cuit < m_lastCommission)
        fault(number, QStringLiteral("las comisiones no están ordenadas por CUIT"));
    m_lastCommission = cuit;
    if (!fieldsOk) {
        // One unread amount leaves the sum incomplete, so checkTotals will not compute the
        // verification number from it.
        m_amountsRead = false;
        return;
    }
    // The amount is written in whole cents, so the sum needs no rounding.
    m_cents += field(line, 23, 11).toLongLong();
    const int month = field(line, 7, 2).toInt();
    if (month < 1 || month > 12)
        fault(number, QStringLiteral("el mes %1 no es válido").arg(month));
    if (!m_record01.isEmpty() && field(line, 3, 4) != field(m_record01, 14, 4))
        fault(number, QStringLiteral("el período no es el del registro 01"));
    if (!isAgent(cuit))
        fault(number, QStringLiteral("la CUIT %1 no está entre los sujetos informados").arg(cuit));
}

bool FilingChecker::isAgent(QStringView cuit) {
    // The list is sorted once, at the first commission that asks. No agent can be added
    // afterwards: checkRecord has raised m_rank to 3 by then and takes agents only while it is 2.
    // An addition after the sort would break the binary search.
    if (!m_agentsSorted) {
        std::sort(m_agents.begin(), m_agents.end());
        m_agentsSorted = true;
    }
    return std::binary_search(m_agents.begin(), m_agents.end(), cuit.toLongLong());
}

void FilingChecker::checkRecord04(int number, const QString& line) {
    if (!QDate::fromString(field(line, 185, 8).toString(), QStringLiteral("yyyyMMdd")).isValid())
        fault(number,
              QStringLiteral("la fecha de generación %1 no es válida").arg(field(line, 185, 8)));
    if (!programDateOk(field(line, 165, 20)))
        fault(number, QStringLiteral("la fecha del programa no tiene la forma "
                                     "\"dd/mm/aaaa hh:mm:ss\""));
}

// Runs once the whole file has been read, since it compares declared figures with counted ones.
void FilingChecker::checkTotals() {
    const int lines = m_lines;
    // The header does not count itself: a file of 10 lines must declare 9.
    if (m_headerCount >= 0 && m_headerCount != lines - 1)
        fault(1, QStringLiteral("el encabezado indica %1 registros y el archivo tiene %2")
                     .arg(m_headerCount)
                     .arg(lines - 1));
    if (m_record04.isEmpty())
        fault(0, QStringLiteral("falta el registro 04"));
    // What follows reads fields of record 01, so without a usable one there is nothing to compare.
    if (m_record01.isEmpty())
        return;
    if (field(m_record01, CountAt, 6).toLongLong() != m_subjects + m_commissions)
        fault(2, QStringLiteral("el registro 01 indica %1 registros 02 y 03 y el archivo tiene %2")
                     .arg(field(m_record01, CountAt, 6).toLongLong())
                     .arg(m_subjects + m_commissions));
    const QTime time =
        QTime::fromString(field(m_record01, 220, 6).toString(), QStringLiteral("HHmmss"));
    if (!time.isValid())
        fault(2, QStringLiteral("la hora de generación no es válida"));
    // Only a record 04 that passed checkFields has this length here; the "?" and the empty text do
    // not.
    if (m_record04.size() == FilingLayout::Record04Length) {
        if (field(m_record04, 153, 6).toLongLong() != m_subjects)
            fault(m_record04Line, QStringLiteral("el registro 04 indica %1 sujetos y el archivo "
                                                 "tiene %2")
                                      .arg(field(m_record04, 153, 6).toLongLong())
                                      .arg(m_subjects));
        if (field(m_record04, 159, 6).toLongLong() != m_commissions)
            fault(m_record04Line, QStringLiteral("el registro 04 indica %1 comisiones y el "
                                                 "archivo tiene %2")
                                      .arg(field(m_record04, 159, 6).toLongLong())
                                      .arg(m_commissions));
    }
    const QString number = field(m_record01, 233, VerificationComponent::NumberLength).toString();
    // Only the last part of the path counts, and upper and lower case are the same.
    if (QFileInfo(m_fileName)
            .fileName()
            .compare(number + FilingLayout::FileSuffix, Qt::CaseInsensitive) != 0)
        fault(0, QStringLiteral("el nombre del archivo no corresponde al número de verificación "
                                "%1")
                     .arg(number));
    // The number is computed from the amounts and the time among others, so without either a
    // mismatch would only repeat a fault already told.
    if (!m_amountsRead || !time.isValid())
        return;
    const QString cuit = field(m_record01, 3, 11).toString();
    // The CUIT goes in with its hyphens: 20123456789 becomes 20-12345678-9. The control sum adds
    // the number of 02 and 03 records as whole units to the cents: 2 agents and 3 commissions
    // worth 150050 cents give 5 * 100 + 150050 = 150550.
    const QString expected = createVerificationComponent()->ComputeVerificationNumber(
        cuit.left(2) + u'-' + cuit.mid(2, 8) + u'-' + cuit.right(1),
        field(m_record01, 14, 4).toString(),
        controlSumText((m_subjects + m_commissions) * 100 + m_cents),
        field(m_record01, 220, 6).toString());
    if (expected != number)
        fault(2, QStringLiteral("el número de verificación %1 no corresponde al contenido del "
                                "archivo")
                     .arg(number));
}

FilingChecker::FilingChecker(QString fileName, RecordReader records)
    : m_fileName(std::move(fileName))
    , m_records(std::move(records)) {}

// Keeps the first MaxFaults and only counts the rest, so a thoroughly broken file cannot fill the
// memory with texts.
void FilingChecker::fault(int line, const QString& text) {
    if (m_faults.size() < MaxFaults)
        m_faults.append({line, text});
    else
        ++m_untold;
}

// For faults after which reading on makes no sense: feed takes nothing more and finish leaves the
// totals out.
void FilingChecker::stop(int line, const QString& text) {
    fault(line, text);
    m_stopped = true;
}

// Takes the next block, which may end anywhere in a line, and returns false once nothing more will
// be looked at. With 100 bytes pending, a block "ab", LF, "cd" completes a line of 103 bytes and
// leaves "cd" pending.
bool FilingChecker::feed(QByteArrayView bytes) {
    if (m_stopped)
        return false;
    // Only what fits in the largest filing is looked at: a larger file is not one.
    const bool tooLarge = bytes.size() > FilingLayout::LargestFile - m_bytes;
    if (tooLarge)
        bytes.truncate(FilingLayout::LargestFile - m_bytes);
    // Counts only the bytes kept, so the room left under LargestFile never becomes negative.
    m_bytes += bytes.size();
    while (!bytes.isEmpty() && !m_stopped) {
        const qsizetype end = bytes.indexOf('\n');
        const qsizetype piece = end < 0 ? bytes.size() : end + 1;
        // Tested before appending, so m_pending never grows beyond LongestLine, even in a file
        // without a single LF. The message takes off 2 for CR and LF.
        if (m_pending.size() + piece > LongestLine) {
            stop(m_lines + 1, QStringLiteral("la línea tiene más de %1 caracteres, más que "
                                             "cualquier registro; no se sigue leyendo")
                                  .arg(LongestLine - 2));
            break;
        }
        m_pending.append(bytes.first(piece));
        bytes = bytes.sliced(piece);
        if (end >= 0) {
            takeLine(m_pending);
            m_pending.clear();
        }
    }
    // Told only after the part that fits has been checked, so the faults found there come first.
    // If the check stopped for another reason, that one stands alone.
    if (tooLarge && !m_stopped)
        stop(0, QStringLiteral("el archivo es más largo que la presentación más grande que admite "
                               "el formato (%1 bytes); no se sigue leyendo")
                    .arg(FilingLayout::LargestFile));
    return !m_stopped;
}

void FilingChecker::takeLine(const QByteArray& raw) {
    const int number = ++m_lines;
    const QString line = lineText(number, raw);
    if (number == 1) {
        checkHeader(line);
        return;
    }
    checkRecord(number, line);
    // The reader gets every line after the header that reaches this point, also one with faults,
    // so it cannot take the text as well formed.
    if (m_records)
        m_records(line);
}

// The failure is placed on the line after the last complete one. After a stop it adds nothing.
void FilingChecker::readFailed(const QString& reason) {
    if (!m_stopped)
        stop(m_lines + 1, QStringLiteral("no se puede leer: %1").arg(reason));
}

QList<FilingFault> FilingChecker::finish() {
    if (!m_stopped) {
        // Bytes still pending are a last line without LF: it is checked like the others, and
        // lineText reports its ending.
        if (!m_pending.isEmpty())
            takeLine(std::exchange(m_pending, {}));
        if (m_lines == 0)
            fault(0, QStringLiteral("el archivo está vacío"));
        else if (m_lines < 2)
            fault(0, QStringLiteral("falta el registro 01"));
        // Skipped for an empty file, and after a stop, when the counts cover only part of the
        // file.
        if (m_lines > 0)
            checkTotals();
    }
    // Appended directly: the list is full at this point, and fault would only count the notice as
    // one more untold. The list can thus hold MaxFaults + 1 entries.
    if (m_untold > 0)
        m_faults.append({0, QStringLiteral("hay %1 faltas más, que no se muestran: se muestran "
                                           "las primeras %2")
                                .arg(m_untold)
                                .arg(MaxFaults)});
    // With the count cleared and the checker stopped, a second call returns the same list without
    // adding to it.
    m_untold = 0;
    m_stopped = true;
    return m_faults;
}

QList<FilingFault> checkFiling(const QString& path) {
    QFile file;
    if (const std::optional<Failure> failure = openForReading(file, path))
        return {{0, QStringLiteral("no se puede leer el archivo: %1").arg(failure->description)}};
    return checkFiling(file, path);
}

namespace {

void readThrough(QIODevice& file, FilingChecker& checker) {
    // Null when the device is not a file on disk; then only an empty block short of the end shows
    // a failed read.
    const auto* onDisk = qobject_cast<const QFileDevice*>(&file);
    for (;;) {
        const QByteArray block = file.read(1 << 16);
        // An empty block is the normal end only when the device is at its end; anywhere else it is
        // a failure.
        if (block.isEmpty() && file.atEnd())
            return;
        if (block.isEmpty() || (onDisk && onDisk->error() != QFileDevice::NoError)) {
            checker.readFailed(file.errorString());
            return;
        }
        if (!checker.feed(block))
            return;
    }
}

} // namespace

QList<FilingFault> checkFiling(QIODevice& file, const QString& fileName) {
    FilingChecker checker(fileName);
    readThrough(file, checker);
    return checker.finish();
}

// Gives one of three outcomes: the failure to open the file, the fault of the package, or the list
// of the filing's faults, which is empty when none was found.
CheckedFiling checkFilingOrPackage(const QString& path,
                                   const FilingChecker::RecordReader& records) {
    QFile file;
    if (std::optional<Failure> failure = openForReading(file, path))
        return {std::move(failure), {}, {}};
    const QString name = QFileInfo(path).fileName();
    // The name alone decides, in upper or lower case: a file ending in .B64 is read as a package,
    // any other as the filing itself.
    if (!name.endsWith(QLatin1String(".B64"), Qt::CaseInsensitive)) {
        FilingChecker checker(path, records);
        readThrough(file, checker);
        return {{}, {}, checker.finish()};
    }
    package::Reader reader(file);
    QString fault = reader.readHeader();
    if (fault.isEmpty())
        fault = package::nameFault(reader.header().fileName, name);
    if (!fault.isEmpty())
        return {{}, fault, {}};
    // The checker gets the name written in the package's header, so the verification number is
    // compared with the name of the filing and not with that of the package.
    FilingChecker checker(reader.header().fileName, records);
    // The package is read to its end even after the check stops: a damaged package is told
    // as such, before what it holds.
    fault = reader.readContent([&checker](QByteArrayView piece) { checker.feed(piece); });
    // The checker's faults are dropped here, but the records reader may already have been given
    // lines; the caller must discard what it gathered from them.
    if (!fault.isEmpty())
        return {{}, fault, {}};
    return {{}, {}, checker.finish()};
}

QString faultText(const FilingFault& fault) {
    return fault.line == 0 ? QStringLiteral("archivo: ") + fault.text
                           : QStringLiteral("línea %1: %2").arg(fault.line).arg(fault.text);
}

} // namespace sorteval
