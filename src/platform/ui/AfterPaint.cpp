#include "platform/ui/AfterPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace sorteval {

namespace {

// Owned by the widget, so it goes with it; gone itself once the step has run.
class PaintWatcher : public QObject {
public:
    PaintWatcher(QWidget* widget, std::function<void()> step, int latestMs)
        : QObject(widget)
        , m_step(std::move(step)) {
        widget->installEventFilter(this);
        QTimer::singleShot(latestMs, this, [this] { run(); });
        widget->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The paint itself runs after this filter: the step waits for the next turn of the
        // event loop, once the painted window has been flushed.
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run() {
        if (!m_step)
            return;
        const std::function<void()> step = std::exchange(m_step, {});
        deleteLater();
        step();
    }

    std::function<void()> m_step;
};

} // namespace

void runAfterPaint(QWidget* widget, std::function<void()> step, int latestMs) {
    new PaintWatcher(widget, std::move(step), latestMs);
}

} // namespace sorteval
