#include "import/FileKeys.h"

#include "data/ScratchDatabase.h"
#include "session/FileNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorteval {

namespace {

constexpr int GameBits = 11;
constexpr double GameLimit = 1 << GameBits;
constexpr int MonthPlaces = 6;
constexpr int MonthBase = 11;
// 2 to the 64th: every whole document below it fits the packed form.
constexpr double DocumentLimit = 18446744073709551616.0;

// A month of payment as a number that sorts as its text does: six places in base 11, a digit
// d as d + 1 and 0 past the text's end, so that "1" < "10" < "2". Empty for a text of more
// than six characters or one that is not all digits.
std::optional<quint32> monthCode(const QString& month) {
    if (month.size() > MonthPlaces)
        return std::nullopt;
    quint32 code = 0;
    for (int place = 0; place < MonthPlaces; ++place) {
        quint32 digit = 0;
        if (place < month.size()) {
            const char16_t c = month[place].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            digit = quint32(c - u'0') + 1;
        }
        code = code * MonthBase + digit;
    }
    return code;
}

QString monthText(quint32 code) {
    int places[MonthPlaces];
    for (int place = MonthPlaces - 1; place >= 0; --place) {
        places[place] = int(code % MonthBase);
        code /= MonthBase;
    }
    QString text;
    for (int place = 0; place < MonthPlaces && places[place] != 0; ++place)
        text += QChar(char16_t(u'0' + places[place] - 1));
    return text;
}

bool isWholeBelow(double value, double limit) {
    return value >= 0 && value < limit && value == std::floor(value);
}

} // namespace

// The statements of the scratch file, and the one unit its keys are written in: the file is
// never flushed, and a pass that stops drops it whole.
struct FileKeys::ScratchStatements {
    explicit ScratchStatements(Database& db)
        : writing(db)
        , insert(db.prepare(QStringLiteral(
              "INSERT INTO Keys (document, month, game, position) VALUES (?, ?, ?, ?)"))) {}

    Transaction writing;
    Statement insert;
    Statement lookup;
};

FileKeys::FileKeys(qsizetype expected, qsizetype budget)
    : m_budget(std::max<qsizetype>(budget, 1)) {
    // A file of keys a killed check left is no use to anyone: it goes now, not only when a
    // check long enough to need it comes.
    ScratchDatabase::removeLeftover(ImportKeysFile);
    m_memory.reserve(size_t(std::clamp<qsizetype>(expected, 0, m_budget)));
}

FileKeys::~FileKeys() = default;

std::optional<FileKeys::Packed> FileKeys::pack(const RowKey& key, qint64 position) {
    if (!isWholeBelow(key.document, DocumentLimit) || !isWholeBelow(key.game, GameLimit) ||
        position > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    const std::optional<quint32> month = monthCode(key.month);
    if (!month)
        return std::nullopt;
    const quint64 monthAndGame = (*month << GameBits) | quint32(key.game);
    return Packed{quint64(key.document), monthAndGame << 32 | quint64(position)};
}

RowKey FileKeys::unpack(const Packed& packed) {
    return {double(packed.document), monthText(packed.monthAndGame() >> GameBits),
            double(packed.monthAndGame() & ((1u << GameBits) - 1))};
}

bool FileKeys::keyLess(const Packed& a, const Packed& b) {
    if (a.document != b.document)
        return a.document < b.document;
    return a.monthAndGame() < b.monthAndGame();
}

// The rows of one key in their order.
bool FileKeys::rowLess(const Packed& a, const Packed& b) {
    using Wide = unsigned __int128;
    return (Wide(a.document) << 64 | a.monthGameAndPosition) <
           (Wide(b.document) << 64 | b.monthGameAndPosition);
}

void FileKeys::add(const RowKey& key) {
    const qint64 position = m_count++;
    const std::optional<Packed> packed = pack(key, position);
    if (!packed) {
        spill();
        writeToScratch(key, position);
        return;
    }
    if (qsizetype(m_memory.size()) == m_budget)
        spill();
    m_memory.push_back(*packed);
}

// The keys in memory go to the scratch file (made at the first spill), sorted, so that each
// batch goes into its table in one sweep.
void FileKeys::spill() {
    if (!m_scratch) {
        m_scratch = std::make_unique<ScratchDatabase>(ImportKeysFile);
        Database& db = m_scratch->database();
        db.execute(QStringLiteral("CREATE TABLE Keys (document REAL, month TEXT, game REAL, "
                                  "position INTEGER, PRIMARY KEY (document, month, game, "
                                  "position)) WITHOUT ROWID"));
        m_statements = std::make_unique<ScratchStatements>(db);
    }
    std::sort(m_memory.begin(), m_memory.end(), rowLess);
    for (const Packed& packed : m_memory)
        writeToScratch(unpack(packed), packed.position());
    m_memory.clear();
}

void FileKeys::writeToScratch(const RowKey& key, qint64 position) {
    m_statements->insert.execute({key.document, key.month, key.game, position});
}

void FileKeys::seal() {
    if (m_sealed)
        return;
    m_sealed = true;
    if (m_scratch) {
        spill();
        m_statements->writing.commit();
        m_statements->lookup = m_scratch->database().prepare(
            QStringLiteral("SELECT position FROM Keys WHERE document = ? AND month = ? AND game = "
                           "? ORDER BY position LIMIT 1"));
        return;
    }
    // In place: memory never holds the keys twice.
    std::sort(m_memory.begin(), m_memory.end(), rowLess);
}

void FileKeys::visitRepeated(const std::function<bool(const RowKey&)>& visit) {
    seal();
    if (m_scratch) {
        Query rows = m_scratch->database().query(QStringLiteral(
            "SELECT document, month, game FROM Keys GROUP BY document, month, game HAVING "
            "count(*) > 1 ORDER BY document, month, game"));
        while (rows.next()) {
            if (!visit(
                    {rows.value(0).toDouble(), rows.value(1).toString(), rows.value(2).toDouble()}))
                return;
        }
        return;
    }
    for (size_t first = 0; first < m_memory.size();) {
        size_t next = first + 1;
        while (next < m_memory.size() && !keyLess(m_memory[first], m_memory[next]))
            ++next;
        if (next - first > 1 && !visit(unpack(m_memory[first])))
            return;
        first = next;
    }
}

void FileKeys::visitDocuments(const std::function<bool(double)>& visit) {
    seal();
    if (m_scratch) {
        Query rows = m_scratch->database().query(
            QStringLiteral("SELECT DISTINCT document FROM Keys ORDER BY document"));
        while (rows.next()) {
            if (!visit(rows.value(0).toDouble()))
                return;
        }
        return;
    }
    for (size_t i = 0; i < m_memory.size(); ++i) {
        if ((i == 0 || m_memory[i].document != m_memory[i - 1].document) &&
            !visit(double(m_memory[i].document)))
            return;
    }
}

std::optional<qint64> FileKeys::positionOf(const RowKey& key) {
    seal();
    if (m_scratch) {
        Statement& lookup = m_statements->lookup;
        lookup.bind({key.document, key.month, key.game});
        if (!lookup.next())
            return std::nullopt;
        const qint64 position = lookup.value(0).toLongLong();
        lookup.next(); // past its one row: the statement is at rest again
        return position;
    }
    // Every key in memory packs: one that does not can equal none of them.
    const std::optional<Packed> packed = pack(key, 0);
    if (!packed)
        return std::nullopt;
    const auto found = std::lower_bound(m_memory.begin(), m_memory.end(), *packed, keyLess);
    if (found == m_memory.end() || keyLess(*packed, *found))
        return std::nullopt;
    return found->position();
}

} // namespace sorteval
