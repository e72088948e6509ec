/*
 * Fits text to a width, reduces it to ASCII and reorders dates as year, month, day. Widths are
 * counted in code points, so a surrogate pair takes one place. LimpioTexto and cleanFitted pass
 * each code point through cleaned, while AjustoTexto only cuts or pads and keeps the characters as
 * they are.
 */
#include "rules/FixedWidthText.h"

#include <algorithm>

namespace sorteval {

namespace {

// 45 to 57 is '-', '.', '/' and the digits, then come the ASCII letters; a comma (44) or a colon
// (58) is not kept.
bool keptAsIs(char32_t c) {
    return (c >= 45 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
}

// 2 for a surrogate pair starting at i, else 1.
qsizetype codePointLength(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The code point at i; `length` gets its UTF-16 units.
char32_t codePointAt(const QString& text, qsizetype i, qsizetype* length) {
    *length = codePointLength(text, i);
    return *length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

// What LimpioTexto writes for c: always one ASCII character.
char cleaned(char32_t c) {
    // The test has to come first: ReemplazoCaracter gives a blank even for a plain 'A'.
    return keptAsIs(c) ? char(c) : char(ReemplazoCaracter(c).unicode());
}

} // namespace

QString AjustoTexto(const QString& text, int width) {
    qsizetype end = 0;
    int count = 0;
    while (count < width && end < text.size()) {
        end += codePointLength(text, end);
        ++count;
    }
    return text.left(end) + QString(width - count, u' ');
}

QString LimpioTexto(const QString& text) {
    QString result;
    cleanInto(text, result);
    return result;
}

void cleanInto(const QString& text, QString& out) {
    if (text.isNull()) {
        out = QStringLiteral(" ");
        return;
    }
    // One character a code point, so never more than the text has: written in place.
    out.resize(text.size());
    QChar* destination = out.data();
    qsizetype count = 0;
    for (qsizetype i = 0, length = 0; i < text.size(); i += length)
        destination[count++] = QLatin1Char(cleaned(codePointAt(text, i, &length)));
    // A surrogate pair gives one character for its two units, so the count can be below the size.
    out.truncate(count);
}

// Writes exactly `width` characters and no terminator, so `out` needs that room and `width` must
// not be negative. "Ñu" in 4 gives "Nu" and two blanks.
void cleanFitted(const QString& text, int width, char* out) {
    int count = 0;
    // LimpioTexto's one blank for a null text.
    if (text.isNull() && width > 0)
        out[count++] = ' ';
    for (qsizetype i = 0, length = 0; i < text.size() && count < width; i += length)
        out[count++] = cleaned(codePointAt(text, i, &length));
    std::fill(out + count, out + width, ' ');
}

QChar ReemplazoCaracter(char32_t c) {
    switch (c) {
    case U'Á':
    case U'Ä':
    case U'À':
        return u'A';
    case U'É':
    case U'Ë':
    case U'È':
        return u'E';
    case U'Í':
    case U'Ï':
    case U'Ì':
        return u'I';
    case U'Ó':
    case U'Ö':
    case U'Ò':
        return u'O';
    case U'Ú':
    case U'Ü':
    case U'Ù':
        return u'U';
    case U'á':
    case U'ä':
    case U'à':
        return u'a';
    case U'é':
    case U'ë':
    case U'è':
        return u'e';
    case U'í':
    case U'ï':
    case U'ì':
        return u'i';
    case U'ó':
    case U'ö':
    case U'ò':
        return u'o';
    case U'ú':
    case U'ü':
    case U'ù':
        return u'u';
    // Codes 165 and 164, here ¥ and ¤, are Ñ and ñ in the DOS code pages 437 and 850.
    case U'Ñ':
    case U'¥':
        return u'N';
    case U'ñ':
    case U'¤':
        return u'n';
    default:
        return u' ';
    }
}

QString InviertoFecha(const QString& date, bool withSeparators) {
    if (date.trimmed().isEmpty())
        return QStringLiteral("00000000");
    // "05/03/2024" gives "20240305". The cuts go by position, so day and month need two digits and
    // the year four.
    const int month = withSeparators ? 3 : 2;
    return date.right(4) + date.mid(month, 2) + date.left(2);
}

} // namespace sorteval
