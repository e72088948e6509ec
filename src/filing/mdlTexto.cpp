/*
 * Prepares text for fixed-width records: LimpioTexto reduces it to plain letters, digits and a few
 * signs, and AjustoTexto gives it an exact width. Both work by code points, so a surrogate pair is
 * never split and counts as one position. InviertoFecha, apart from them, reorders the digits of a
 * date.
 */
#include "filing/mdlTexto.h"

namespace sorteval {

namespace {

// Codes 45 to 57 are the hyphen, the period, the slash and the digits; the other two ranges are
// the unaccented letters. A comma, 44, is already outside.
bool keptAsIs(char32_t c) {
    return (c >= 45 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
}

// 2 for a surrogate pair starting at i, else 1.
qsizetype codePointLength(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

// With width 5, "AB" gets three blanks and "ABCDEFG" is cut to "ABCDE".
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
    if (text.isNull())
        return QStringLiteral(" ");
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = codePointLength(text, i);
        const char32_t c =
            length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        // Each code point gives one character. An accent stored as a separate combining mark
        // becomes a blank after its letter.
        result += keptAsIs(c) ? text[i] : ReemplazoCaracter(c);
        i += length;
    }
    return result;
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
    case U'Ñ':
    // In the DOS code pages 437 and 850, Ñ and ñ are the bytes 0xA5 and 0xA4, which Latin-1 reads
    // as ¥ and ¤.
    case U'¥':
        return u'N';
    case U'ñ':
    case U'¤':
        return u'n';
    default:
        return u' ';
    }
}

// Takes day, month and year by position: "31/12/2024" with separators and "31122024" without them
// both give "20241231". Day and month need two digits each, and nothing is validated.
QString InviertoFecha(const QString& date, bool withSeparators) {
    if (date.trimmed().isEmpty())
        return QStringLiteral("00000000");
    const int month = withSeparators ? 3 : 2;
    return date.right(4) + date.mid(month, 2) + date.left(2);
}

} // namespace sorteval
