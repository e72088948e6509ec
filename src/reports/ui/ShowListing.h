#pragma once

#include "reports/Listings.h"

#include <functional>

class QWidget;

namespace sorteval {

// Makes a listing's working table from the period (filter: the session's period condition);
// returns why the rows cannot be listed, empty when the table is made. Throws DbError.
using ListingTableMaker = std::function<QString(Database& db, const QString& filter)>;

// Makes a working table with `armo` from the current period; false when it is not made (a
// refusal or a failure, told here). With `listado`, a period without its rows is refused first,
// with its message.
bool prepareRows(const ListingTableMaker& armo, const ListingSettings* listado = nullptr);

// A listing of the current period: its message when the period has no rows, otherwise the
// viewer on its report, until it is closed, and the working table made from the period's rows
// (ListingTable) by then.
void showListing(ListingKind tipo, QWidget* parent = nullptr);
// The same with a working table that `armo` makes.
void showListing(ListingKind tipo, const ListingTableMaker& armo, QWidget* parent = nullptr);

// The viewer on a report file whose working table is made, until it is closed.
void showReportViewer(const QString& pTitulo, const QString& pTituloReporte,
                      const QString& pReporte, QWidget* parent = nullptr);

} // namespace sorteval
