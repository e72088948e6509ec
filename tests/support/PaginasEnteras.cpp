/*
 * Holds each text of the pages against the margins and, through fittedText, against a tiny image
 * that has a printer's resolution.
 */
#include "support/PaginasEnteras.h"

#include "platform/ui/PagePainting.h"

#include <QImage>

namespace sorteval::test {

QStringList textosCortados(const QList<DrawnPage>& paginas, double margen) {
    QImage impresora(10, 10, QImage::Format_RGB32);
    // An inch is 0.0254 m, so 1200 dots an inch make 1200 * 10000 / 254 = 47244 dots a metre in
    // whole numbers.
    impresora.setDotsPerMeterX(1200 * 10000 / 254);
    impresora.setDotsPerMeterY(1200 * 10000 / 254);
    QStringList cortados;
    for (const DrawnPage& pagina : paginas) {
        const QRectF papel(margen, margen, pagina.size.width() - 2 * margen,
                           pagina.size.height() - 2 * margen);
        for (const PageText& texto : pagina.texts) {
            // The 0.001 of play admits a box lying on the margin despite rounding.
            const bool dentro = papel.adjusted(-0.001, -0.001, 0.001, 0.001).contains(texto.box);
            if (!dentro || fittedText(texto, &impresora, 1).text != texto.text)
                cortados << texto.text;
        }
    }
    return cortados;
}

} // namespace sorteval::test
