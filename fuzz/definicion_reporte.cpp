// The report files' reader on any bytes: a report file edited by hand or damaged on the disk
// must end as a report that can be laid out (its chart inside the page), or as the invalid-file
// code, never as a crash, a sanitizer report or a report whose pages hold no row.

#include "reports/ReportCodes.h"
#include "reports/ReportDefinition.h"

#include "Fuzzing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using sorteval::fuzzing::check;

bool finite(const QRectF& box) {
    return std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width()) &&
           std::isfinite(box.height());
}

void checkReport(const sorteval::ReportDefinition& report) {
    check(!report.printable().isEmpty() && finite(report.printable()));
    check(std::isfinite(report.pointSize));
    for (const QList<sorteval::ReportItem>* band : {&report.items, &report.footer})
        for (const sorteval::ReportItem& item : *band)
            check(finite(item.box) && std::isfinite(item.pointSize) &&
                  std::isfinite(item.minPointSize));
    if (report.hasRows())
        check(!report.columns.isEmpty() && report.rowHeight > 0 && report.rowsPerPage() >= 1);
    // A chart lies whole inside the printable area and names its table and columns.
    if (report.chart)
        check(finite(report.chart->box) && !report.chart->box.isEmpty() &&
              QRectF(QPointF(), report.printable().size()).contains(report.chart->box) &&
              !report.chart->source.isEmpty() && !report.chart->value.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = sorteval::fuzzing::writeInput(QStringLiteral("reporte.rpt"), bytes);
    if (path.isEmpty())
        return 0;
    const sorteval::DefinitionReading read = sorteval::readDefinition(path);
    check(read.definicion ? read.error == 0
                          : read.error == sorteval::ReportCode::ArchivoIncorrecto);
    if (read.definicion)
        checkReport(*read.definicion);
    return 0;
}
