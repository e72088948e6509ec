#pragma once

#include "platform/Clock.h"
#include "platform/DrawnPage.h"
#include "reports/ReportEngine.h"
#include "session/Config.h"
#include "session/FileNames.h"

#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

namespace sorteval::test {

// An installation with its report files, a recording user, a fixed day and an engine of the
// test's own installed as Listado and pointed at the installation's data file.
class MotorDePrueba : public ::testing::Test {
protected:
    MotorDePrueba() {
        installClock(&day);
        installReportEngine(&engine);
        engine.setDataFile(0, inst.appFolder() + LocalDatabaseFile);
        engine.setConnectText(config().connectText());
        engine.setReportPassword(config().databasePassword());
    }
    ~MotorDePrueba() override {
        installReportEngine(nullptr);
        installClock(nullptr);
    }

    QString reporte(const QString& name) const { return inst.appFolder() + name; }

    TestInstallation inst;
    RecordingInteraction ui;
    FixedClock day{QDateTime(QDate(2025, 3, 14), QTime(10, 30))};
    ReportEngine engine;
};

// The texts of a drawn page, top down as they were placed.
inline QStringList textosDe(const DrawnPage& page) {
    QStringList texts;
    for (const PageText& text : page.texts)
        texts << text.text;
    return texts;
}

} // namespace sorteval::test
