#pragma once

#include "support/RecordingInteraction.h"

#include <QWidget>

namespace sorteval::test {

// Each box the program shows through `recorder` behaves as a real one does for the window
// behind it: it takes the activation while it is open and gives it back only after the
// program has gone on, so a field the program sends the focus to meanwhile gets it back as a
// window activation, never as the user entering it.
class CajaActiva {
public:
    explicit CajaActiva(RecordingInteraction& recorder);
    ~CajaActiva();

    // The box gone: `ventana` is active again, as the window manager makes it.
    void cierro(QWidget* ventana);

private:
    RecordingInteraction& m_recorder;
    QWidget m_caja;
};

} // namespace sorteval::test
