#include "PeriodoGrande.h"

#include "data/Connections.h"

namespace sorteval {

void LlenoPeriodoGrande(qint64 subjects, qint64 commissions) {
    Database& db = LocalDatabase();
    Transaction work(db);
    db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, FechaGeneracion, "
                              "SinMovimientos) VALUES (30712345671, '2024', 0, '00000000', 'N')"));
    db.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO Obligados (CUIT, Periodo, Denominacion, NumeroDocumento, Calle, "
            "NroPuerta, Piso, Dpto, Sector, Torre, Manzana, CodigoPostal, Localidad, "
            "Partido, Provincia) SELECT 30712345671, '2024', 'AGENCIA Nº ' || i, "
            "20000000000 + i * 7, 'AV. SAN MARTÍN ' || i, '' || (i % 9999), '', 'B', '', "
            "'', '', 'B1900AAA', 'LA PLATA', 'LA PLATA', 2 FROM n"),
        {subjects});
    db.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO Comisiones (CUIT, Periodo, MesPago, NumeroDocumento, CodigoJuego, "
            "Importe) SELECT 30712345671, '2024', substr('0' || (1 + (i / ?) % 12), -2), "
            "20000000000 + (i % ?) * 7, 1 + i % 50, 1 + (i % 100000) / 100.0 FROM n"),
        {commissions, subjects, subjects});
    work.commit();
}

} // namespace sorteval
