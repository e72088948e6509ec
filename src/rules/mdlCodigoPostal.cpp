#include "rules/mdlCodigoPostal.h"

#include "data/clsDatos.h"
#include "platform/Clock.h"
#include "rules/mdlRutinas.h"

namespace sorteval {

namespace {

const QChar LetraCapital = u'C';

bool numberFitsProvince(int number, const QString& letter) {
    if (letter.compare(LetraCapital, Qt::CaseInsensitive) == 0)
        return number >= 1000 && number <= 1599;
    return number >= 1600;
}

// Province letter, four digits, three letters.
bool validLongForm(const QString& code, const QString& letter) {
    if (code.size() < 8)
        return false;
    if (code.left(1).compare(letter, Qt::CaseInsensitive) != 0)
        return false;
    const QString digits = code.mid(1, 4);
    if (!SoloNumeros(digits) || !numberFitsProvince(digits.toInt(), code.left(1)))
        return false;
    return SoloLetras(code.right(3));
}

// Four digits, no leading zero.
bool validShortForm(const QString& code, const QString& letter) {
    QString significant = code;
    while (significant.startsWith(u'0'))
        significant.remove(0, 1);
    return significant.size() == 4 && numberFitsProvince(significant.toInt(), letter);
}

// Only blanks (U+0020) come off: a tab or a non-breaking space stays and makes the code wrong.
QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == u' ')
        ++first;
    while (end > first && text[end - 1] == u' ')
        --end;
    return text.mid(first, end - first);
}

// Ñ in Windows-1252, and 165: the byte of Ñ in the DOS code pages, which reads as ¥ when a
// DOS text is taken for Windows-1252.
bool isLetterCode(char16_t code) {
    return (code >= u'A' && code <= u'Z') || code == 0xD1 || code == 0xA5;
}

} // namespace

bool ValidoCodigoPostal(const QString& provincia, const QString& codigo) {
    const QString letter = dataServices().getLetraProvincia(provincia);
    if (codigo.isEmpty())
        return false;
    const QString code = trimBlanks(codigo);
    if (SoloNumeros(code))
        return validShortForm(code, letter);
    return validLongForm(code, letter);
}

bool SoloLetras(const QString& text) {
    if (text.isEmpty())
        return false;
    const QLocale locale = regionalLocale();
    for (QChar c : text) {
        // Outside Latin-1 nothing upper-cases into the accepted set without leaving
        // Windows-1252 (ı to I, ſ to S), so such characters are refused before upper-casing.
        if (c.unicode() > 0xFF)
            return false;
        const QString upper = locale.toUpper(QString(c));
        if (upper.size() != 1 || !isLetterCode(upper[0].unicode()))
            return false;
    }
    return true;
}

} // namespace sorteval
