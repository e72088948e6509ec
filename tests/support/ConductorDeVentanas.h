#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace sorteval::test {

// Drives the modal windows a command opens inside one another, as a user would: the modal
// window on top, once shown, goes to the step named by its objectName, run from the event
// loop so that the step may open the next window. Each time a dialog shows or hides, the one
// on top is taken as new again (the totals dialog after the media window closed). A window
// without a step is left alone. Nothing happens for the time limit: every dialog still shown
// is closed, so a test cannot hang on a window it did not expect.
class ConductorDeVentanas : public QObject {
public:
    using Paso = std::function<void(QWidget&)>;

    explicit ConductorDeVentanas(int limitMs = 20000);
    ~ConductorDeVentanas() override;

    void paso(const QString& window, Paso step) { m_pasos.insert(window, std::move(step)); }
    // Runs open (which returns when its windows have closed) with the steps.
    void conduzco(const std::function<void()>& open);
    // The objectName of every dialog shown, in order.
    QStringList vistas() const { return m_vistas; }
    // The time limit closed windows.
    bool agotado() const { return m_agotado; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void atiendo();
    void cierroTodo();

    QHash<QString, Paso> m_pasos;
    QStringList m_vistas;
    QPointer<QWidget> m_atendida;
    QTimer m_poll;
    int m_limitMs;
    int m_idleMs = 0;
    bool m_agotado = false;
};

} // namespace sorteval::test
