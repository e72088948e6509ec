#include "reports/SystemTables.h"

#include "TablasDePrueba.h"

using namespace sorteval;
using namespace sorteval::test;

namespace {

class TablasDelSistemaTest : public TablasDePrueba {};

} // namespace

// The shipped file holds TblJuegos, TblMeses and TblProvincias beside tables of other
// prefixes (DisenioImportacion, tabcuit); a name the browser would paste into SQL unsafely is
// not offered at all.
TEST_F(TablasDelSistemaTest, OffersThePrefixedTablesWithoutThePrefixInTheEnginesOrder) {
    creoTabla(QStringLiteral("tblZonas"), {});
    creoTabla(QStringLiteral("\"Tbl Mala\""), {});
    creoTabla(QStringLiteral("\"TblX; DROP TABLE TblMeses\""), {});
    creoTabla(QStringLiteral("Tablas"), {});
    EXPECT_EQ(systemTables(TablesDatabase()),
              (QStringList{"Juegos", "Meses", "Provincias", "Zonas"}));
}

TEST_F(TablasDelSistemaTest, OnlyAPlainNameBecomesSql) {
    EXPECT_EQ(tableQuery(QStringLiteral("Provincias")),
              QStringLiteral("SELECT * FROM TblProvincias ORDER BY Codigo"));
    for (const char* name : {"", "Mala Tabla", "X; DROP TABLE TblMeses", "Provincias--"}) {
        SCOPED_TRACE(name);
        try {
            tableQuery(QString::fromUtf8(name));
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), DbErrorNumber::InvalidArgument);
        }
    }
}
