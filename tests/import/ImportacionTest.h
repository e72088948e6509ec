#pragma once

#include "import/FileImport.h"
#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace sorteval::test {

// Field values by their number in the layout (from 1); the others keep their defaults.
using Cambios = std::initializer_list<std::pair<int, QString>>;

// A subjects line of the demo layout (192 characters): a valid agent of Santa Fe unless changed.
QString sujeto(Cambios cambios = {});
// A commissions line of the demo layout (27 characters): agent 20-12345678-6, March, game 7,
// $1.50, unless changed.
QString comision(Cambios cambios = {});
// `cuantas` agents' CUITs with a valid check digit, from the first ten digits `desde` on.
QStringList cuitsValidos(int cuantas, qint64 desde);
// The lines joined, each followed by `fin`, in UTF-8 (Windows-1252 when latin1).
QByteArray archivo(const QStringList& lineas, const char* fin = "\r\n", bool latin1 = false);

// An installation whose period 2024 holds the agents 20-12345678-6 and 20-30000001-1 (one
// commission of the first: March, game 7), with the error box recorder on.
class ImportacionTest : public ::testing::Test {
protected:
    ImportacionTest();

    // The bytes as a file of the temporary folder; its path.
    QString escribo(const QByteArray& bytes, const QString& nombre = QStringLiteral("datos.txt"));
    // `claves`: how many of the file's keys the check keeps in memory before its scratch file.
    ImportOutcome controlo(const QString& tipo, const QByteArray& bytes, bool reemplaza = false,
                           qsizetype claves = FileKeys::DefaultBudget);
    ImportOutcome importo(const QString& tipo, const QByteArray& bytes, bool reemplaza = false);
    // "record description" of each row of tblErrores, in table order.
    QStringList errores() const;

    TestInstallation m_installation;
    RecordingInteraction m_boxes;
    QTemporaryDir m_dir;
};

} // namespace sorteval::test
