#pragma once

#include <QString>
#include <QStringList>

namespace sorteval {

class Database;

// The listings of what was entered for a period. The summary's working table is not a copy of
// its source's rows: its caller builds it (the filing's rounding of the amounts lives above).
enum class ListingKind { SujetosInformados, Comisiones, ResumenPorMesYJuego };

struct ListingSettings {
    QString tabla;     // the source table
    QStringList orden; // the listing's order, its keys one by one; empty for the summary
    QString pReporte;  // the report file
    QString pTitulo;   // the viewer's caption
    QString pTituloReporte;
    QString sinFilas; // the message of a period without rows
};

ListingSettings listingSettings(ListingKind tipo, const QString& periodYear);

// Whether the period (filter: the session's period condition) has rows in the listing's table.
// Throws DbError.
bool periodHasRows(Database& db, const ListingSettings& listado, const QString& filter);

} // namespace sorteval
