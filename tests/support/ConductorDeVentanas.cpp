/*
 * Runs a command that blocks on modal windows while a timer, ticking inside those windows' own
 * event loops, looks for the active modal widget and hands it to its step. The timer and the event
 * filter share m_atendida: the timer sets it so that a window gets its step once, the filter
 * clears it when a top-level dialog shows or hides.
 */
#include "support/ConductorDeVentanas.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace sorteval::test {

namespace {

constexpr int PollMs = 20;

} // namespace

ConductorDeVentanas::ConductorDeVentanas(int limitMs)
    : m_limitMs(limitMs) {
    connect(&m_poll, &QTimer::timeout, this, &ConductorDeVentanas::atiendo);
}

ConductorDeVentanas::~ConductorDeVentanas() {
    qApp->removeEventFilter(this);
}

void ConductorDeVentanas::conduzco(const std::function<void()>& open) {
    qApp->installEventFilter(this);
    m_poll.start(PollMs);
    open();
    m_poll.stop();
    qApp->removeEventFilter(this);
}

bool ConductorDeVentanas::eventFilter(QObject* watched, QEvent* event) {
    const bool shownOrHidden = event->type() == QEvent::Show || event->type() == QEvent::Hide;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (shownOrHidden && dialog && dialog->isWindow()) {
        if (event->type() == QEvent::Show)
            m_vistas << dialog->objectName();
        m_atendida = nullptr;
    }
    return false;
}

void ConductorDeVentanas::atiendo() {
    QWidget* top = QApplication::activeModalWidget();
    if (!top || !top->isVisible() || top == m_atendida) {
        // Idle time is counted in ticks, not measured: the default limit of 20000 ms is reached
        // after 1000 idle ticks of 20 ms.
        m_idleMs += PollMs;
        if (m_idleMs >= m_limitMs)
            cierroTodo();
        return;
    }
    m_idleMs = 0;
    m_atendida = top;
    const auto step = m_pasos.constFind(top->objectName());
    if (step == m_pasos.constEnd())
        return;
    // The window is the timer's context, so the queued step is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, top, [run = *step, window = QPointer<QWidget>(top)] {
        if (window)
            run(*window);
    });
}

void ConductorDeVentanas::cierroTodo() {
    m_agotado = true;
    m_idleMs = 0;
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        if (!dialog->isVisible())
            break;
        dialog->done(QDialog::Rejected);
    }
}

} // namespace sorteval::test
