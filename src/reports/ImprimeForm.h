#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace sorteval {

// What the media window hands over for the filing form.
struct FormTotals {
    qint64 pCantSuj = 0;
    qint64 pCantCom = 0;
    double pTtalCom = 0;
};

// The header row of the period as the form reads it.
struct FormHeader {
    QVariant cuit;
    QString periodo;
    int secuencia = 0;
};

// Formula slots 0 to 12 of the filing form, from the header row, the session (informant,
// verification number, period without movements), the version record's text and the build's
// version label.
QStringList formFormulas(const FormHeader& cabecera, const FormTotals& totales,
                         const QString& archivo, const QString& version,
                         const QString& versionLabel);

// Prints "F0839.Rpt" on the printer once per header row of the period, with the formulas above.
// A failed run shows the engine's last error number " - " its text; the engine is left showing
// on screen with no formulas. Throws DbError when the header cannot be read.
// With a `recibo` path the same form is also written there as a PDF, replaced whole, whether
// the printer took it or not, so the user keeps a receipt without a printer; a failure to write
// it is told with the path. True when the system has no print queue and the form is kept as
// that receipt alone: a filing that succeeded is no error then, so no box is shown and the
// caller says where the form is.
bool ImprimeForm(const QString& archivo, const FormTotals& totales, const QString& recibo = {});

} // namespace sorteval
