/*
 * Shows a small real window whenever the recorder gets a message, so the window behind loses the
 * activation.
 */
#include "support/CajaActiva.h"

#include <QTest>

#include <gtest/gtest.h>

namespace sorteval::test {

CajaActiva::CajaActiva(RecordingInteraction& recorder)
    : m_recorder(recorder) {
    m_caja.setObjectName(QStringLiteral("CajaActiva"));
    m_caja.resize(200, 80);
    m_recorder.onMessage([this](const RecordedBox&) {
        m_caja.show();
        m_caja.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_caja));
    });
}

CajaActiva::~CajaActiva() {
    // The callback captures this, so it must be removed before the recorder, which outlives this
    // object, can call it again.
    m_recorder.onMessage({});
}

void CajaActiva::cierro(QWidget* ventana) {
    m_caja.hide();
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
}

} // namespace sorteval::test
