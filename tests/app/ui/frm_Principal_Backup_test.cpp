// The commands "Copia de seguridad…" and "Restaurar copia…" of the main window.

#include "app/ui/frm_Principal.h"
#include "data/Connections.h"
#include "data/DatabaseFile.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "data/UndoCopies.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ui/QtInteraction.h"
#include "platform/ui/Translations.h"
#include "session/FileNames.h"
#include "session/ProgramEnd.h"
#include "session/SessionContext.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/Respaldos.h"
#include "support/TestInstallation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::DatosGuardados;
using sorteval::test::inodeOf;
using sorteval::test::RecordedBox;
using sorteval::test::RecordingInteraction;
using sorteval::test::TestInstallation;

namespace {

// Holds the lock on an installation filled with several periods, with a clock that stands still
// and a program end that only notes its status. The tests script the dialogs and replies first,
// then trigger a menu command, which runs to its end before trigger() returns, and compare the
// data and the file itself with what they noted before.
class BackupCommandsTest : public ::testing::Test {
protected:
    TestInstallation installation;
    RecordingInteraction ui;
    // The backup's name is made from this moment: 14/03/2025 09:05:30 gives 20250314-0905, without
    // the seconds.
    FixedClock fixedClock{QDateTime(QDate(2025, 3, 14), QTime(9, 5, 30))};
    InstanceLock lock;
    // The statuses the program asked to end with, in order; empty means that it wants to go on.
    QList<int> endings;

    BackupCommandsTest() {
        installClock(&fixedClock);
        installProgramEnd([this](int status) { endings << status; });
        lock.acquire(base());
        test::LlenoVariosPeriodos();
        QDir().mkpath(folder());
    }
    ~BackupCommandsTest() override {
        // The installed handler captures this and the clock is a member, so both are taken out
        // before the members are destroyed.
        installProgramEnd({});
        installClock(nullptr);
    }

    QString base() const { return installation.appFolder() + LocalDatabaseFile; }
    QString kept() const { return installation.appFolder() + KeptBeforeRestoreFile; }
    QString folder() const { return QDir(installation.root()).filePath(QStringLiteral("copias/")); }
    // Spelled out instead of computed, so that it checks the name the command makes: the
    // informant's CUIT digits, then the date and the time of fixedClock.
    QString backupPath() const {
        return folder() + QStringLiteral("DALMOR-30712345671-20250314-0905.MDB");
    }

    // The ASSERT macros return from the function they stand in, which must therefore be void; a
    // failure here leaves this helper and not the test that called it.
    static void showLoaded(frm_Principal& window) {
        ASSERT_TRUE(window.Form_Load());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    static void trigger(const QWidget& window, const char* name) {
        window.findChild<QAction*>(QLatin1String(name))->trigger();
    }
    // Asks for exactly one subwindow, so a second frame left behind by closing and reopening the
    // period window counts as wrong too. The size is tested first because first() needs a list
    // that is not empty.
    static bool periodWindowShown(const frm_Principal& window) {
        const QList<QMdiSubWindow*> shown = window.workArea()->subWindowList();
        return shown.size() == 1 && shown.first()->isVisible();
    }
    // A sound backup of LocalDatabase() as it is now, at backupPath().
    void makeBackup() const {
        backUpDatabase(LocalDatabase(), folder(), session().informantCuitDigits(),
                       sorteval::clock().now());
    }
    // Tries the same file with a second InstanceLock, which lives only for this call. A result
    // other than Held means that the fixture's lock still keeps other copies out.
    bool anotherCopyCouldStart() const {
        InstanceLock another;
        return another.acquire(base()) == InstanceLock::Result::Held;
    }

    // The restore of `path` was not done: the same file with the same data, nothing kept
    // beside it, the database open and the period window back.
    void nothingChanged(const frm_Principal& window, ino_t original, const QStringList& saved) {
        // A file put in the place of another brings its own inode even when the contents are
        // equal, so this tells an untouched file from one replaced by an identical copy.
        EXPECT_EQ(inodeOf(base()), original);
        EXPECT_TRUE(LocalDatabase().isOpen());
        EXPECT_EQ(DatosGuardados(), saved);
        EXPECT_FALSE(QFileInfo::exists(kept()));
        EXPECT_FALSE(QFileInfo::exists(installation.appFolder() + RestoredCopyFile));
        EXPECT_TRUE(periodWindowShown(window));
        EXPECT_TRUE(endings.isEmpty());
        EXPECT_FALSE(ui.busy());
    }
};

} // namespace

TEST_F(BackupCommandsTest, ABackupRestoredFromTheMenusGivesBackEveryPeriod) {
    // The state to come back to, taken before the backup; `changed` below is the state that the
    // restore must set aside.
    const QStringList saved = DatosGuardados();
    frm_Principal window(lock);
    showLoaded(window);
    // Filled by the backup's box, the restore's question and its closing message, in that order.
    // Being a local, it keeps its first entry through ui.clear().
    QList<bool> periodShownWithTheBoxes;
    ui.onMessage([&](const RecordedBox& box) {
        periodShownWithTheBoxes << window.workArea()->subWindowList().first()->isVisible();
        // Also the picture of docs/backup-and-restore.md: the box the program shows for it.
        if (box.icon == MessageIcon::Question) {
            // Only the picture needs the translator. It is removed again within the block, so the
            // rest of the test runs without it.
            const std::unique_ptr<QTranslator> spanish(installSpanishTranslations());
            const std::unique_ptr<QMessageBox> shown =
                questionBox(box.icon, box.title, box.text, Reply::No, &window);
            shown->show();
            test::GuardoFoto(*shown, "restore-question.png");
            QCoreApplication::removeTranslator(spanish.get());
        }
    });
    // The answer for the folder dialog, which has to be there before the command asks.
    ui.scriptFolders({folder()});
    trigger(window, "mCopia");
    EXPECT_EQ(ui.dialogs(), QStringList{QStringLiteral("Indique destino...")});
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("INFORMACION"));
    EXPECT_EQ(ui.last().text, QStringLiteral("La copia de seguridad quedó en\n") + backupPath());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
              QStringList{QFileInfo(backupPath()).fileName()});
    EXPECT_TRUE(periodWindowShown(window));

    // Makes the two sides of the question differ. Only headers go: the current database drops from
    // 4 presentations to 2, while the 70 subjects and 840 commissions stay equal on both sides
    // because Obligados and Comisiones are not touched.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Cabecera WHERE Periodo = '2022'"));
    const QStringList changed = DatosGuardados();
    const ino_t original = inodeOf(base());
    // This empties the recorded boxes but not dialogPlaces(), which is why the check below lists
    // the backup's dialog too.
    ui.clear();
    ui.scriptFiles({backupPath()});
    ui.scriptReplies({Reply::Yes});
    trigger(window, "mRestaurar");
    // The restore looks for the copy where the backup was written.
    EXPECT_EQ(ui.dialogPlaces(),
              (QStringList{QStringLiteral("Indique destino...: ") + QDir::homePath(),
                           QStringLiteral("Restaurar copia de seguridad: ") +
                               QDir::cleanPath(folder())}));
    // The question and the final message. With another count the references taken below would
    // point at the wrong boxes, so the test stops here.
    ASSERT_EQ(ui.boxes().size(), 2) << ui.texts().join(u'|').toStdString();
    const RecordedBox& question = ui.boxes().first();
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.title, QStringLiteral("Confirmación"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    // An Enter pressed without reading must not replace the database.
    EXPECT_EQ(question.defaultReply, Reply::No);
    EXPECT_EQ(question.text,
              QStringLiteral("Se reemplazará toda la base de datos actual por la copia\n") +
                  backupPath() +
                  QStringLiteral(
                      "\n\nBase de datos actual: 2 presentaciones, 70 sujetos informados y 840 "
                      "comisiones del informante, y 1 presentación de otros informantes.\n"
                      "Copia: 4 presentaciones, 70 sujetos informados y 840 comisiones del "
                      "informante, y 1 presentación de otros informantes.\n\n"
                      "La base de datos actual se guardará como DALMOR.MDB.antes-de-restaurar."
                      "\n\n¿Desea Ud. restaurar la copia?"));
    EXPECT_EQ(ui.last().title, QStringLiteral("INFORMACION"));
    EXPECT_EQ(ui.last().text, QStringLiteral("Se restauró la copia\n") + backupPath() +
                                  QStringLiteral("\nLa base de datos anterior quedó en "
                                                 "DALMOR.MDB.antes-de-restaurar."));
    // Hidden for the backup's message and for the question, back by the time the restore reports
    // its result.
    EXPECT_EQ(periodShownWithTheBoxes, (QList<bool>{false, false, true}));

    // The restored copy is another file under the old name, yet its data equals what was saved
    // before the 2022 headers were deleted.
    EXPECT_NE(inodeOf(base()), original);
    EXPECT_EQ(DatosGuardados(), saved);
    EXPECT_TRUE(periodWindowShown(window));
    EXPECT_TRUE(endings.isEmpty());
    EXPECT_FALSE(ui.busy());
    // The run holds the restored file as it held the one before.
    EXPECT_FALSE(anotherCopyCouldStart());
    // The file before is kept aside through the automatic copy the restore kept first, which it
    // outlives.
    const std::optional<UndoCopy> undo = lastUndoCopy(session().AppFolder);
    ASSERT_TRUE(undo);
    // One inode under two names: the kept file and the automatic copy are the same file, not two
    // copies of it.
    EXPECT_EQ(inodeOf(kept()), inodeOf(undo->path));
    // Drops the automatic copy's name, so that what is read next comes through kept() alone.
    forgetUndoCopy(*undo);
    // DatosGuardados() takes no database and reads the one in LocalDatabase(), so the kept file is
    // opened in its place.
    LocalDatabase() = AbroBase(kept());
    EXPECT_EQ(DatosGuardados(), changed);
}

TEST_F(BackupCommandsTest, CancellingOrAnsweringNoChangesNothing) {
    // An empty `chosen` plays a cancelled file dialog. `boxes` counts the boxes the case must
    // show: none when no file was chosen, since the question is never reached, and the question
    // alone when it is answered No.
    struct Case {
        const char* what;
        QString chosen;
        Reply answer;
        qsizetype boxes;
    };
    const Case cases[] = {
        {"no file chosen", QString(), Reply::Yes, 0},
        {"the question answered No", backupPath(), Reply::No, 1},
    };
    makeBackup();
    // Deleted after the backup, so that a restore done in spite of the answer would show in the
    // data as well as in the inode.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Obligados WHERE Periodo = '2024'"));
    const QStringList saved = DatosGuardados();
    const ino_t original = inodeOf(base());
    frm_Principal window(lock);
    showLoaded(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clear();
        ui.scriptFiles({c.chosen});
        ui.scriptReplies({c.answer});
        trigger(window, "mRestaurar");
        EXPECT_EQ(ui.boxes().size(), c.boxes) << ui.texts().join(u'|').toStdString();
        nothingChanged(window, original, saved);
    }
}

TEST_F(BackupCommandsTest, ACopyThatFailsACheckIsRefusedWithItsReasonAndChangesNothing) {
    makeBackup();
    // The undamaged bytes, kept in memory so that each round can start from them.
    const FileBytes sound = readWholeFile(backupPath());
    ASSERT_FALSE(sound.failure);
    const QStringList saved = DatosGuardados();
    const ino_t original = inodeOf(base());
    frm_Principal window(lock);
    showLoaded(window);
    for (const test::CopiaEstropeada& copia : test::CopiasEstropeadas()) {
        SCOPED_TRACE(copia.what);
        // The round before left its damage in the file. Without writing the sound copy again the
        // damages would pile up, and the reason shown might belong to an earlier case.
        ASSERT_FALSE(writeFileAtomically(backupPath(), sound.bytes));
        copia.spoil(backupPath());
        ui.clear();
        ui.scriptFiles({backupPath()});
        // Yes is ready in case the question comes, so a copy that passed the checks would really
        // be restored and be noticed. The single box expected below shows that the refusal comes
        // before the question.
        ui.scriptReplies({Reply::Yes});
        trigger(window, "mRestaurar");
        ASSERT_EQ(ui.boxes().size(), 1) << ui.texts().join(u'|').toStdString();
        EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
        EXPECT_TRUE(ui.last().text.startsWith(
            QStringLiteral("La copia '%1' no se puede restaurar: ").arg(backupPath())));
        EXPECT_TRUE(ui.last().text.contains(copia.reason)) << ui.last().text.toStdString();
        nothingChanged(window, original, saved);
    }
}

// The closing window asks for backups: the contents page says where the commands are, as the
// menus name them.
TEST_F(BackupCommandsTest, TheHelpContentsNameBothCommandsAsTheMenusDo) {
    // Only constructed, never loaded: the menus already exist then.
    frm_Principal window(lock);
    const FileBytes page =
        readWholeFile(TestInstallation::demoAppFolder() + QStringLiteral("ayuda-3.html"));
    ASSERT_FALSE(page.failure);
    const QString text = QString::fromUtf8(page.bytes);
    // The captions carry the & of their shortcut letter, which the page does not have: "&Archivo"
    // must be found as "Archivo".
    const auto caption = [&window](const char* name) {
        return window.findChild<QAction*>(QLatin1String(name))->text().remove(u'&');
    };
    for (const char* command : {"mCopia", "mRestaurar"}) {
        // The page is compared as raw HTML, so the sign between the names is written as its
        // entity: "Archivo &gt; Mantenimiento &gt; Copia de seguridad…".
        const QString path = caption("m0") + QStringLiteral(" &gt; ") + caption("mMnt") +
                             QStringLiteral(" &gt; ") + caption(command);
        EXPECT_TRUE(text.contains(path)) << path.toStdString();
    }
}

// A failure once LocalDatabase is closed: the old file stays, and the user gets it back with
// the period window and the failure over them.
TEST_F(BackupCommandsTest, AFailureAfterTheQuestionReopensTheDatabaseUnchanged) {
    makeBackup();
    // Makes the current data differ from the backup, so equal data at the end means the old file
    // and not the copy.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Cabecera WHERE Periodo = '2024'"));
    const QStringList saved = DatosGuardados();
    const ino_t original = inodeOf(base());
    // The current file cannot be kept where a folder of that name stands.
    ASSERT_TRUE(QDir().mkpath(kept() + QStringLiteral("/ocupado")));
    frm_Principal window(lock);
    showLoaded(window);
    bool periodBackWithTheError = false;
    // Each box overwrites the flag, so what counts is the last one: the question sets it to false
    // and the error must set it to true.
    ui.onMessage([&](const RecordedBox& box) {
        periodBackWithTheError = box.title == QLatin1String("ERROR") && periodWindowShown(window);
    });
    ui.scriptFiles({backupPath()});
    ui.scriptReplies({Reply::Yes});
    trigger(window, "mRestaurar");
    ASSERT_EQ(ui.boxes().size(), 2) << ui.texts().join(u'|').toStdString();
    EXPECT_TRUE(ui.last().text.startsWith(
        QStringLiteral("No se puede guardar la base de datos actual como '%1': ").arg(kept())))
        << ui.last().text.toStdString();
    EXPECT_TRUE(periodBackWithTheError);
    EXPECT_EQ(inodeOf(base()), original);
    EXPECT_TRUE(LocalDatabase().isOpen());
    EXPECT_EQ(DatosGuardados(), saved);
    EXPECT_FALSE(QFileInfo::exists(installation.appFolder() + RestoredCopyFile));
    EXPECT_TRUE(endings.isEmpty());
    EXPECT_FALSE(ui.busy());
}
