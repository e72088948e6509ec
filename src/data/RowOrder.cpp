#include "data/RowOrder.h"

#include "data/Database.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace sorteval {

namespace {

// The first byte of a key, ranking the kinds as the engine does.
enum class Rank : char { Null = 1, Number = 2, Text = 3, Blob = 4 };

// A text or a blob ends at the first two zero bytes: a zero of its own is written zero, 0xFF.
// So no key is the beginning of another, and a key turned over byte by byte sorts backwards.
void appendEscaped(std::string& key, QByteArrayView bytes) {
    if (!bytes.contains('\0')) {
        key.append(bytes.data(), std::size_t(bytes.size()));
    } else {
        for (const char b : bytes) {
            key.push_back(b);
            if (b == '\0')
                key.push_back('\xFF');
        }
    }
    key.append(2, '\0');
}

// The double's bits turned so that unsigned comparison, most significant byte first, orders
// them by value; both zeros are one value.
void appendNumber(std::string& key, double value) {
    if (value == 0)
        value = 0;
    auto bits = std::bit_cast<std::uint64_t>(value);
    bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t(1) << 63);
    for (int shift = 56; shift >= 0; shift -= 8)
        key.push_back(char((bits >> shift) & 0xFF));
}

void appendKey(std::string& key, const Statement& row, int column, const SortKey& how) {
    const std::size_t start = key.size();
    switch (row.storage(column)) {
    case Statement::Storage::Integer:
        key.push_back(char(Rank::Number));
        appendNumber(key, double(row.integer(column)));
        break;
    case Statement::Storage::Real:
        key.push_back(char(Rank::Number));
        appendNumber(key, row.real(column));
        break;
    case Statement::Storage::Text:
        key.push_back(char(Rank::Text));
        if (how.alphabetical)
            appendEscaped(key, alphabeticalForm(QString::fromUtf8(row.bytes(column))).toUtf8());
        appendEscaped(key, row.bytes(column));
        break;
    case Statement::Storage::Blob:
        key.push_back(char(Rank::Blob));
        appendEscaped(key, row.bytes(column));
        break;
    case Statement::Storage::Null:
        key.push_back(char(Rank::Null));
        break;
    }
    if (how.descending) {
        for (std::size_t i = start; i < key.size(); ++i)
            key[i] = char(~key[i]);
    }
}

bool isPlain(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QString alphabeticalForm(const QString& text) {
    // Most names are plain letters: the decomposition is the slow part, and they need none.
    if (isPlain(text))
        return text.toUpper();
    const QString decomposed = text.toUpper().normalized(QString::NormalizationForm_D);
    QString form;
    form.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            form.append(c);
            continue;
        }
        // After every N and before O: U+FFFF sorts after every letter.
        if (c == QChar(0x0303) && form.endsWith(u'N'))
            form.append(QChar(0xFFFF));
    }
    return form;
}

bool holdsAlphabetically(const QString& text, const QString& wantedForm) {
    if (isPlain(text) && isPlain(wantedForm))
        return text.contains(wantedForm, Qt::CaseInsensitive);
    return alphabeticalForm(text).contains(wantedForm);
}

RowOrder::RowOrder(std::vector<SortKey> keys)
    : m_keys(std::move(keys)) {}

// A row's keys are gathered apart and added in one step, as the packed rows' cells are.
void RowOrder::add(const Statement& row, int first) {
    m_starts.push_back(std::size_t(m_bytes.size()));
    m_key.clear();
    for (std::size_t k = 0; k < m_keys.size(); ++k)
        appendKey(m_key, row, first + int(k), m_keys[k]);
    m_bytes.append(m_key.data(), qsizetype(m_key.size()));
}

std::vector<std::size_t> RowOrder::sorted() const {
    // The first eight bytes of each key, compared as one number, settle most comparisons
    // without reaching the keys themselves.
    struct Entry {
        std::uint64_t prefix;
        std::size_t position;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_bytes.constData());
    const auto end = [this](std::size_t position) {
        return position + 1 < m_starts.size() ? m_starts[position + 1]
                                              : std::size_t(m_bytes.size());
    };
    std::vector<Entry> entries(m_starts.size());
    for (std::size_t p = 0; p < entries.size(); ++p) {
        std::uint64_t prefix = 0;
        const std::size_t last = std::min(end(p), m_starts[p] + 8);
        for (std::size_t i = m_starts[p]; i < m_starts[p] + 8; ++i)
            prefix = (prefix << 8) | (i < last ? bytes[i] : 0);
        entries[p] = {prefix, p};
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::size_t lengthA = end(a.position) - m_starts[a.position];
        const std::size_t lengthB = end(b.position) - m_starts[b.position];
        const int c = std::memcmp(bytes + m_starts[a.position], bytes + m_starts[b.position],
                                  std::min(lengthA, lengthB));
        if (c != 0)
            return c < 0;
        if (lengthA != lengthB)
            return lengthA < lengthB;
        return a.position < b.position;
    });
    std::vector<std::size_t> positions;
    positions.reserve(entries.size());
    for (const Entry& entry : entries)
        positions.push_back(entry.position);
    return positions;
}

FirstRows::FirstRows(std::vector<SortKey> keys, std::size_t kept)
    : m_keys(std::move(keys))
    , m_kept(kept) {}

void FirstRows::add(const Statement& row, int first, qint64 id) {
    m_key.clear();
    for (std::size_t k = 0; k < m_keys.size(); ++k)
        appendKey(m_key, row, first + int(k), m_keys[k]);
    const qint64 seen = m_seen++;
    if (m_first.size() < m_kept) {
        m_first.push({m_key, seen, id});
        return;
    }
    // Most rows go at the first comparison: they come after the last one kept.
    if (m_kept == 0 || m_first.top().key < m_key)
        return;
    Entry entry{m_key, seen, id};
    if (entry < m_first.top()) {
        m_first.pop();
        m_first.push(std::move(entry));
    }
}

std::vector<qint64> FirstRows::ids() const {
    std::priority_queue<Entry> heap = m_first;
    std::vector<qint64> ids(heap.size());
    for (auto at = ids.rbegin(); at != ids.rend(); ++at) {
        *at = heap.top().id;
        heap.pop();
    }
    return ids;
}

} // namespace sorteval
