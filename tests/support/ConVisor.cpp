#include "support/ConVisor.h"

#include "reports/ui/FrmListado.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

namespace sorteval::test {

bool conVisor(const std::function<void()>& open, const std::function<void(FrmListado&)>& inside) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* viewer = qobject_cast<FrmListado*>(QApplication::activeModalWidget());
        if (!viewer || !viewer->isVisible())
            return;
        poll.stop();
        seen = true;
        inside(*viewer);
        viewer->findChild<QToolButton*>(QStringLiteral("BtnSalir"))->click();
    });
    poll.start(20);
    open();
    return seen;
}

} // namespace sorteval::test
