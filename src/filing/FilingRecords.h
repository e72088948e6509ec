#pragma once

#include "platform/PackagingLibrary.h"
#include "platform/VerificationComponent.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace sorteval {

class Statement;
class Database;

// Layout of the filing file: one fixed-width record per line, CRLF after each, Windows-1252.
namespace FilingLayout {
inline const QString FormNumber = QStringLiteral("0839");
inline const QString FileSuffix = QStringLiteral("F0839.TXT");
inline const QString HeaderPrefix = QStringLiteral("HEAD10 01 01 ");
constexpr int HeaderLength = 19;
constexpr int Record02Length = 194;
constexpr int Record03Length = 33;
constexpr int Record04Length = 192;
// Record 01 carries the verification number, whose length is the component's.
constexpr int record01Length(int verificationLength) {
    return 249 + verificationLength;
}
// Record 01's count and the header's count hold six digits: the records a filing can hold.
constexpr qint64 MaxRecords = 999'999;
// The longest line, record 01, with its CR LF.
constexpr qint64 LongestLine = record01Length(VerificationComponent::NumberLength) + 2;
// The largest file the format allows: the header line, then as many records as it can count,
// each as long as the longest.
constexpr qint64 LargestFile = HeaderLength + 2 + MaxRecords * LongestLine;
static_assert(LargestFile == package::LargestContent,
              "a package must hold the largest filing and nothing larger");

// A field of a record: its position from 1, its width and its name for the user.
struct RecordField {
    int from;
    int width;
    const char* name;
};
// Record 02's texts, in the record's order; the agent's CUIT and its province are numbers.
inline constexpr RecordField Record02Texts[] = {
    {3, 30, "denominación"}, {44, 30, "calle"},        {74, 6, "número de puerta"},
    {80, 5, "piso"},         {85, 5, "departamento"},  {90, 5, "sector"},
    {95, 5, "torre"},        {100, 5, "manzana"},      {105, 30, "localidad"},
    {135, 50, "partido"},    {185, 8, "código postal"}};
inline constexpr RecordField Record02Cuit{33, 11, "CUIT"};
inline constexpr RecordField Record02Province{193, 2, "provincia"};
} // namespace FilingLayout

struct Record01Data {
    QString cuitDigits;
    QString year;
    QString sequence;
    QString name;
    QString time;
    QString verificationNumber;
    QString versionLabel;
    qint64 records = 0; // N + M
};

// "00100", or "B0100" for a beta build (its label, upper-cased, ends in "BETA ").
QString versionCode(const QString& versionLabel);

// Each builds one line without its line end. A value that does not fit its field (or is
// missing) throws a FailureException without a number, whose description says which and why.
QString buildHeaderLine(qint64 records);
QString buildRecord01(const Record01Data& data);

// The columns of one Obligados row that record 02 writes, in the record's order. Built with
// designated initializers, so a field out of this order does not compile.
struct SubjectRow {
    QVariant Denominacion, NumeroDocumento, Calle, NroPuerta, Piso, Dpto, Sector, Torre, Manzana,
        Localidad, Partido, CodigoPostal, Provincia;
};
// Records 02 and 03 come once a row, so they are built as the bytes they are written in and
// appended to `out`, which collects many lines.
void appendRecord02(const SubjectRow& row, QByteArray& out);

// The columns of one Comisiones row that record 03 writes, in the record's order.
struct CommissionRow {
    QVariant MesPago, NumeroDocumento, CodigoJuego, Importe;
};

// The period's rows (filter: the session's period condition) as the writer reads them, in the
// filing's order: subjects by CUIT, commissions by CUIT and month. Throw DbError.
Statement periodSubjects(Database& db, const QString& filter);
Statement periodCommissions(Database& db, const QString& filter);
// The current row of those queries.
SubjectRow subjectOf(const Statement& row);
CommissionRow commissionOf(const Statement& row);
// `year`: the period's four digits. `cents` receives the amount as written, in cents.
void appendRecord03(const QByteArray& year, const CommissionRow& row, qint64* cents,
                    QByteArray& out);

// A stored amount in cents as record 03 writes it (centsOf); throws FailureException when it is
// empty, not a number or too large, with a description that does not name its row.
qint64 amountInCents(const QVariant& importe);

// What record 04 writes of its texts as they are: printable characters that Windows-1252 holds
// in one byte. Control characters would break the line, and anything else has no byte.
bool isRecord04Character(QChar c);

// `address` is written as it is (accents kept); any other character becomes a blank.
QString buildRecord04(const QString& address, qint64 subjects, qint64 commissions,
                      const QString& executableDate, const QString& today);

} // namespace sorteval
