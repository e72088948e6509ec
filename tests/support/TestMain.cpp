#include "support/FaltasDeVentana.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // The user's settings (where the dialogs opened last) of a test without an installation of
    // its own, and of the programs it starts, are kept apart from the user who runs the tests.
    const QTemporaryDir userFolders;
    qputenv("XDG_CONFIG_HOME", userFolders.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    sorteval::test::VigiloVentanas();
    return RUN_ALL_TESTS();
}
