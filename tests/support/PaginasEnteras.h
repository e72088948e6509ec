#pragma once

#include "platform/DrawnPage.h"

#include <QList>
#include <QStringList>

namespace sorteval::test {

// The texts of the pages that would not reach the paper whole: drawn cut (as the printer
// draws them, at 1200 dots an inch) or lying beyond the page's margins. Empty when every text
// shows whole.
QStringList textosCortados(const QList<DrawnPage>& paginas, double margen = 15);

} // namespace sorteval::test
