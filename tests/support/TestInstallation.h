#pragma once

#include <QString>
#include <QTemporaryDir>

namespace sorteval::test {

// A throw-away installation: AppFolder with the shipped QB010000.MDB, the report files and a
// fresh DALMOR.MDB
// (schema and saved queries), the demo configuration installed with the staging folder inside
// the temporary tree, LocalDatabase() and TablesDatabase() open, and session() filled for the
// demo informant 30-71234567-1 with "." as decimal separator, and a user's settings file of its
// own (no dialog opened yet). Everything is undone when it goes out of scope.
class TestInstallation {
public:
    TestInstallation();
    ~TestInstallation();
    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;

    QString root() const;          // the host suite's folder (holds corvana.mdb)
    QString appFolder() const;     // ends with '/'
    QString windowsFolder() const; // ends with '/'

    // The demo files built with the project (read-only; copy before writing).
    static QString demoAppFolder();

private:
    QTemporaryDir m_dir;
};

} // namespace sorteval::test
