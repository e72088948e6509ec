/*
 * Runs the real window offscreen of any dialog loop, with printing and the list of drives replaced
 * by callbacks and the dialogs by a recorder that plays scripted answers. The fixture lays out a
 * temporary tree and points the shared session at it. A test then makes a window, picks a
 * destination by browsing or by the drive list, and presses accept or cancel. Results are read
 * from the recorded boxes, the widgets' text and the files left in the staging and destination
 * folders. The session must be set before a window is made, as both the staged paths and the
 * window's first folder come from it.
 */
#include "filing/ui/frmSoportes.h"

#include "data/DbError.h"
#include "platform/PackagingLibrary.h"
#include "session/SessionContext.h"
#include "session/UserFolders.h"
#include "support/Archivos.h"
#include "support/Fotos.h"
#include "support/RecordingInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace sorteval {
namespace {

using test::writeFile;

// The package and the receipt take this name with another extension: .TXT becomes .B64 for the
// package and .pdf for the receipt the tests expect in the destination.
const QString TextName = QStringLiteral("268647539937F0839.TXT");
const QString PackageName = QStringLiteral("268647539937F0839.B64");
const QByteArray Filing = "HEAD10 01 01 000010\r\n01 registro\r\n";
// The refusal names the staging folder, as this system has no Windows folder to speak of.
QString sameAsStaging() {
    // The folder is printed in native form and with its closing slash, as the session holds it,
    // not as the user wrote the destination.
    return QStringLiteral("No se puede generar la presentación en la carpeta indicada.\r\nDebe "
                          "ser diferente a la carpeta donde se prepara la presentación: ") +
           QDir::toNativeSeparators(session().WindowsFolder);
}

// What the printing callback saw at the moment it was called. It is copied then because the window
// clears Label1 and copies the package afterwards.
struct Impresion {
    QString paquete;
    QString recibo;
    QString label1;
    // Whether the package already stood in the destination when printing began; false proves that
    // the form is printed before the copy.
    bool alreadyCopied = false;
};

// The staging folder with a filing file in it, the program folder, a destination, and one
// folder per kind of drive under the root, offered as the machine's drives.
class frmSoportesTest : public ::testing::Test {
protected:
    // The session comes before the staged file, because staged() reads WindowsFolder from it. Both
    // folders end in a slash, as file names are appended to them directly.
    void SetUp() override {
        // The folders "vacia" and "otra" of the drive list are left out on purpose of this list:
        // they are offered as drives but do not exist on disk.
        for (const char* folder : {"app", "windows", "destino", "usb", "cd", "ram", "red"})
            ASSERT_TRUE(QDir(m_root.path()).mkpath(QLatin1String(folder)));
        SessionContext& s = session();
        s.AppFolder = path("app/");
        s.WindowsFolder = path("windows/");
        s.OutputFileName = TextName;
        s.VerificationNumber = QStringLiteral("268647539937");
        writeFile(staged(TextName), Filing);
        // The settings file lies inside this test's own temporary folder, so a destination
        // remembered by one test does not reach the next.
        useUserSettingsFile(path("usuario/sorteval.conf"));
        // A drive's position here is its index in cmbUnidades2 and the number the tests pass to
        // chooseDrive. The first drive is the root, whose path is a prefix of all the others, so
        // finding the drive of a folder must prefer usb/ over the root for a folder in usb.
        m_drives = {{path(""), QStringLiteral("DISCO"), DriveType::Fixed, true},
                    {path("usb/"), QStringLiteral("USB"), DriveType::Removable, true},
                    {path("cd/"), {}, DriveType::CdRom, true},
                    {path("ram/"), {}, DriveType::RamDisk, true},
                    {path("red/"), {}, DriveType::Network, true},
                    {path("vacia/"), {}, DriveType::Removable, false},
                    {path("otra/"), {}, DriveType::Undetermined, true}};
    }
    // The session outlives the fixture, so it goes back to its initial values, and the settings
    // file is let go before the temporary folder is deleted.
    void TearDown() override {
        session() = SessionContext();
        useUserSettingsFile({});
    }

    // Joins without tidying: path("") ends in a slash and path("usb") does not. The difference
    // matters, as the tests compare with the folder exactly as the window shows it.
    QString path(const char* relative) const {
        return m_root.path() + u'/' + QLatin1String(relative);
    }
    QString staged(const QString& name) const { return session().WindowsFolder + name; }

    // Makes a window that is shown but not run as a modal loop, so the test keeps control and can
    // press its buttons. The callbacks hold this fixture, so the window must be destroyed before
    // it, which a pointer local to the test ensures.
    std::unique_ptr<frmSoportes> window() {
        auto w = std::make_unique<frmSoportes>(
            [this](const frmSoportes& ventana, const QString& paquete, const QString& recibo) {
                // The call is recorded before any failure is thrown, so a printing that fails
                // still counts in m_printed.
                m_printed.append({paquete, recibo,
                                  ventana.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                                  QFile::exists(text<QLineEdit>(ventana, "txtCarpeta") + paquete)});
                if (m_printFailure)
                    m_printFailure();
                return m_onlyReceipt;
            },
            [this] { return m_drives; });
        // The window is filled before it is shown, so a test sees its first state complete.
        w->prepareWindow();
        w->show();
        return w;
    }
    // The child must exist with exactly this type and object name: findChild gives null otherwise,
    // and the result is used at once.
    template <typename T> static QString text(const QWidget& w, const char* name) {
        return w.findChild<T*>(QLatin1String(name))->text();
    }
    template <typename T> static T* control(const QWidget& w, const char* name) {
        return w.findChild<T*>(QLatin1String(name));
    }
    // Changing the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so it is emitted by hand. Without it the window would not react as it does to a real
    // choice.
    static void chooseDrive(frmSoportes& w, int index) {
        auto* combo = control<QComboBox>(w, "cmbUnidades2");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The answer is scripted before the click because the dialog is asked for during it. An empty
    // folder stands for a cancelled dialog.
    void browseTo(frmSoportes& w, const QString& folder) {
        m_ui.scriptFolders({folder});
        control<QPushButton>(w, "btnExaminar")->click();
    }
    static void accept(frmSoportes& w) { control<QToolButton>(w, "BtnSi")->click(); }

    QTemporaryDir m_root;
    // Read again through the callback each time a window asks for its drives.
    QList<Drive> m_drives;
    // One entry for each printing, in order, across all the windows of a test; nothing empties it
    // between windows.
    QList<Impresion> m_printed;
    // Run at the end of the printing, to make it fail.
    std::function<void()> m_printFailure;
    // What the printing answers: no printer, the form kept as its receipt alone.
    bool m_onlyReceipt = false;
    // Takes the place of the message boxes and dialogs: it keeps what was shown and answers with
    // what was scripted. Its clear() lets a test compare only the messages of the next step.
    test::RecordingInteraction m_ui;
};

// With app/ directly under the root, the drive found for the program folder is the first one. The
// folder is shown in a disabled box, so it can be changed only through the drive list or the
// browse button.
TEST_F(frmSoportesTest, LoadsOnTheDestinationTabAtTheProgramFolder) {
    const auto w = window();
    const auto* tabs = control<QTabWidget>(*w, "SSTab1");
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(text<QLineEdit>(*w, "txtCarpeta"), session().AppFolder);
    EXPECT_FALSE(control<QLineEdit>(*w, "txtCarpeta")->isEnabled());
    EXPECT_EQ(text<QLabel>(*w, "Label2"), QStringLiteral("N° Verificador: 268647539937"));
    EXPECT_EQ(control<QComboBox>(*w, "cmbUnidades")->currentText(), QStringLiteral("A:"));
    EXPECT_FALSE(control<QPushButton>(*w, "btnFormatear")->isHidden());
    const auto* internet = control<QCheckBox>(*w, "chkInternet");
    EXPECT_TRUE(internet->isChecked());
    EXPECT_FALSE(internet->isEnabled());
    auto* drives = control<QComboBox>(*w, "cmbUnidades2");
    ASSERT_EQ(drives->count(), m_drives.size());
    EXPECT_EQ(drives->currentIndex(), 0) << "the drive holding the program folder";
    // An entry is the drive's path, two blanks and its label in brackets.
    EXPECT_EQ(drives->itemText(1), path("usb/") + QStringLiteral("  (USB)"));
    EXPECT_TRUE(m_ui.boxes().isEmpty());
}

// Also the README's picture of the media window.
TEST_F(frmSoportesTest, FitsTheScreenWithEveryTextWhole) {
    // A long destination is set first, so the texts are measured with a folder chosen rather than
    // in the window's first state.
    const auto w = window();
    browseTo(*w, path("destino"));
    // The frame's size is dependable only once the window system has shown the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The rectangle is placed at the origin, so the size with its frame is compared with a 1024 by
    // 768 screen and the window's actual position does not count.
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(QRect(QPoint(), w->frameSize())))
        << w->frameSize().width() << "x" << w->frameSize().height();
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            // A label narrower than its size hint would cut its text. Hidden and empty labels are
            // passed over, as they show none.
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    test::GuardoFoto(*w, "media-window.png");
}

struct DriveCase {
    int drive;
    int before;         // a drive chosen first, -1 for none
    // An empty string is the root itself, which differs from nullptr: the first case moves from
    // app/ up to the root.
    const char* folder; // relative to the root; nullptr: the program folder
    bool crear;
    bool examinar;
    QStringList messages;
};

// Each case may start from another drive, to show what the second choice changes. The RAM disk is
// refused and everything stays as it was: after the CD, the program folder with both buttons off;
// after the USB drive, usb/ with only browsing on. The network drive turns on again the folder
// creation that the USB drive had turned off. A drive that cannot be read gives a message, yet its
// folder is still set.
TEST_F(frmSoportesTest, EachDriveTypeSetsTheFolderAndTheButtons) {
    const QString unreadable = QStringLiteral("No se puede leer la unidad seleccionada.");
    const DriveCase cases[] = {
        {0, -1, "", true, true, {}},
        {1, -1, "usb/", false, true, {}},
        {2, -1, nullptr, false, false, {}},
        {3, 2, nullptr, false, false, {QStringLiteral("Unidad de disco inválida")}},
        {3, 1, "usb/", false, true, {QStringLiteral("Unidad de disco inválida")}},
        {4, 1, "red/", true, true, {}},
        {5, -1, "vacia/", false, true, {unreadable}},
        {6, 2, "otra/", true, true, {}},
    };
    for (const DriveCase& c : cases) {
        const auto w = window();
        if (c.before >= 0)
            chooseDrive(*w, c.before);
        // Drops what the first choice may have shown, so that only the messages of the tested one
        // are compared.
        m_ui.clear();
        chooseDrive(*w, c.drive);
        const QString expected = c.folder ? path(c.folder) : session().AppFolder;
        EXPECT_EQ(text<QLineEdit>(*w, "txtCarpeta"), expected) << c.drive;
        EXPECT_EQ(control<QPushButton>(*w, "btnCrear")->isEnabled(), c.crear) << c.drive;
        EXPECT_EQ(control<QPushButton>(*w, "btnExaminar")->isEnabled(), c.examinar) << c.drive;
        EXPECT_EQ(m_ui.texts(), c.messages) << c.drive;
    }
}

// The four dialogs trace what is remembered. The first is cancelled, so the second still opens at
// the program folder; the second chooses usb, where the next window's opens; that window then
// accepts with drive 4, and the last dialog opens at red.
TEST_F(frmSoportesTest, BrowsingSetsTheFolderAndItsDriveOrLeavesThemWhenCancelled) {
    const auto w = window();
    browseTo(*w, QString());
    EXPECT_EQ(text<QLineEdit>(*w, "txtCarpeta"), session().AppFolder);
    // The dialog answers without a closing slash and the window adds it, as package names are
    // appended to the folder.
    browseTo(*w, path("usb"));
    EXPECT_EQ(text<QLineEdit>(*w, "txtCarpeta"), path("usb/"));
    EXPECT_EQ(control<QComboBox>(*w, "cmbUnidades2")->currentIndex(), 1);
    // The cancelled dialog counts too, so there are two of them in this window.
    EXPECT_EQ(m_ui.dialogs(), QStringList(2, QStringLiteral("Indique destino...")));
    // The next window's dialog opens where this one's chose; after a filing copied to a folder
    // reached by the drive list, there.
    const auto next = window();
    browseTo(*next, QString());
    chooseDrive(*next, 4);
    accept(*next);
    const auto third = window();
    browseTo(*third, QString());
    const QString title = QStringLiteral("Indique destino...: ");
    EXPECT_EQ(
        m_ui.dialogPlaces(),
        (QStringList{title + session().AppFolder, title + session().AppFolder,
                     title + QDir::cleanPath(path("usb")), title + QDir::cleanPath(path("red"))}));
}

struct FolderCase {
    const char* what;
    // No value is a cancelled question and an empty string an accepted but blank one; both end
    // without a message or a folder.
    std::optional<QString> answer;
    // Empty when no message is expected.
    QString message;
    QStringList folders; // of the destination afterwards
};

// A name is taken only if it makes one folder directly inside the destination. The refused ones
// would lead elsewhere, up or down the tree, or name a folder that is already there, as "." and
// ".." do.
TEST_F(frmSoportesTest, CreatesOnePlainFolderInsideTheDestination) {
    ASSERT_TRUE(QDir(path("destino")).mkdir(QStringLiteral("existe")));
    const QString destination = path("destino/");
    const QString unsafe = QStringLiteral(
        "El nombre de la carpeta no puede contener \"/\" ni \"\\\" ni ser \".\" o \"..\": la "
        "carpeta se crea dentro de la carpeta de destino.");
    const QStringList before{QStringLiteral("existe")};
    const FolderCase cases[] = {
        {"a new name",
         QStringLiteral("nueva"),
         {},
         {QStringLiteral("existe"), QStringLiteral("nueva")}},
        {"a folder there", QStringLiteral("existe"),
         QStringLiteral("Ya existe la carpeta ") + destination + QStringLiteral("existe"), before},
        {"empty", QString(), {}, before},
        {"cancelled", std::nullopt, {}, before},
        {"a path out", QStringLiteral("../fuera"), unsafe, before},
        {"a path down", QStringLiteral("existe/dentro"), unsafe, before},
        {"a backslash", QStringLiteral("a\\b"), unsafe, before},
        {"the parent", QStringLiteral(".."), unsafe, before},
        {"itself", QStringLiteral("."), unsafe, before},
    };
    for (const FolderCase& c : cases) {
        // Removes what the first case creates, so each case starts with "existe" alone and the
        // list of folders tells what it did by itself.
        QDir(destination + QStringLiteral("nueva")).removeRecursively();
        const auto w = window();
        browseTo(*w, destination);
        m_ui.clear();
        m_ui.scriptInputs({c.answer});
        control<QPushButton>(*w, "btnCrear")->click();
        EXPECT_EQ(m_ui.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.what;
        EXPECT_EQ(QDir(destination).entryList(QDir::Dirs | QDir::NoDotAndDotDot), c.folders)
            << c.what;
        EXPECT_EQ(
            m_ui.dialogs().last(),
            QStringLiteral("Crear Carpeta: Introduzca el nombre de la carpeta que quiere crear"));
    }
    // "../fuera" would land beside the destination, where the listing inside the loop cannot see
    // it.
    EXPECT_FALSE(QFileInfo::exists(path("fuera")));
    // On this system a backslash is an ordinary character in a file name, so "a\b" could be
    // created as one odd folder if it were not refused.
    EXPECT_FALSE(QFileInfo::exists(path("destino/a\\b")));
}

// The package and the PDFs written into it are the informant's: the folder is its owner's alone,
// whatever the umask.
TEST_F(frmSoportesTest, AFolderItCreatesIsOpenToItsOwnerAlone) {
    // With this mask a folder made with the default mode would come out as 0755, so finding 0700
    // shows that the mode is asked for. The mask belongs to the whole process and is put back
    // before any check can leave the test early.
    const mode_t before = ::umask(022);
    const auto w = window();
    browseTo(*w, path("destino/"));
    m_ui.scriptInputs({QStringLiteral("privada")});
    control<QPushButton>(*w, "btnCrear")->click();
    ::umask(before);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path("destino/privada")).constData(), &status), 0);
    // The mask keeps the nine permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// The destination itself does not exist, so creating a folder in it fails with the system error
// ENOENT, number 2, which the message shows after a blank.
TEST_F(frmSoportesTest, AFolderTheSystemCannotCreateShowsItsReasonAndNumber) {
    const auto w = window();
    browseTo(*w, path("destino/borrada"));
    m_ui.scriptInputs({QStringLiteral("nueva")});
    control<QPushButton>(*w, "btnCrear")->click();
    EXPECT_EQ(m_ui.texts(), QStringList{QStringLiteral("no existe la carpeta o el archivo( 2)")});
}

// The same folder is written plainly, through a symbolic link, by way of a parent folder and with
// a doubled slash. Comparing the texts would miss the last three; the folders they lead to have to
// be compared.
TEST_F(frmSoportesTest, TheStagingFolderIsRefusedHoweverItIsWritten) {
    ASSERT_TRUE(QFile::link(path("windows"), path("enlace")));
    for (const QString& folder :
         {path("windows"), path("enlace"), path("app/../windows/."), path("windows//")}) {
        const auto w = window();
        browseTo(*w, folder);
        m_ui.clear();
        accept(*w);
        EXPECT_EQ(m_ui.texts(), QStringList{sameAsStaging()}) << folder.toStdString();
        // The refusal comes before packaging, so no package is left in staging, nothing is
        // printed, and the window stays open for another choice.
        EXPECT_FALSE(QFile::exists(staged(PackageName))) << "nothing packaged";
        EXPECT_TRUE(m_printed.isEmpty());
        EXPECT_FALSE(m_ui.busy());
        EXPECT_TRUE(w->isVisible());
    }
}

// Follows one accept to its end: the package is built in staging, the form is printed, the package
// is copied and its staged copy removed, and only then does the closing message appear and the
// window close as accepted. The text file stays in staging.
TEST_F(frmSoportesTest, AcceptPrintsThenCopiesThePackageAndKeepsTheTextFile) {
    const auto w = window();
    browseTo(*w, path("destino"));
    accept(*w);

    ASSERT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_printed[0].paquete, PackageName);
    EXPECT_EQ(m_printed[0].recibo, path("destino/268647539937F0839.pdf"));
    EXPECT_EQ(m_printed[0].label1, QStringLiteral("Imprimiendo formulario ..."));
    EXPECT_FALSE(m_printed[0].alreadyCopied) << "the form is printed before the copy";
    QFile copy(path("destino/") + PackageName);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Unpacking the copy and comparing its content shows that the destination holds the whole
    // filing, not merely a file of the right name.
    const package::Unpacked unpacked = package::unpack(copy.readAll());
    EXPECT_EQ(unpacked.fault, QString());
    EXPECT_EQ(unpacked.content, Filing);
    EXPECT_FALSE(QFile::exists(staged(PackageName)));
    EXPECT_TRUE(QFile::exists(staged(TextName)));
    ASSERT_EQ(m_ui.boxes().size(), 1);
    EXPECT_EQ(m_ui.last().title, QStringLiteral("INFORMACION"));
    EXPECT_EQ(m_ui.last().text, QStringLiteral("El proceso finalizó correctamente."));
    EXPECT_TRUE(text<QLabel>(*w, "Label1").isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

// With no printer the receipt is the form: the one closing box, an information, says so and
// where it is; no error precedes it.
TEST_F(frmSoportesTest, WithoutAPrinterTheClosingMessageSaysWhereTheFormIs) {
    // The callback now answers that only the receipt exists, which adds a second line with its
    // path to the closing message.
    m_onlyReceipt = true;
    const auto w = window();
    browseTo(*w, path("destino"));
    accept(*w);
    ASSERT_EQ(m_ui.boxes().size(), 1);
    EXPECT_EQ(m_ui.last().icon, MessageIcon::Information);
    EXPECT_EQ(m_ui.last().title, QStringLiteral("INFORMACION"));
    EXPECT_EQ(m_ui.last().text,
              QStringLiteral("El proceso finalizó correctamente.\r\nNo hay una impresora "
                             "disponible: el formulario se guardó como PDF en ") +
                  path("destino/268647539937F0839.pdf."));
    EXPECT_TRUE(QFile::exists(path("destino/") + PackageName));
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

struct PrintFailure {
    const char* what;
    // Run inside the printing callback, so its exception leaves through the window's own call.
    std::function<void()> raise;
    QString message;
};

// A printing error does not stop the filing: its message comes first, then the package is copied
// and the process ends as usual. A DbError shows its number with a thousands separator, 3044 as
// (3,044); another exception shows its text alone.
TEST_F(frmSoportesTest, APrintingThatFailsIsToldAndThePackageIsStillCopied) {
    const PrintFailure cases[] = {
        {"the database",
         [] { throw DbError(3044, QStringLiteral("la base de datos está dañada")); },
         QStringLiteral("la base de datos está dañada (3,044)")},
        {"anything else", [] { throw std::runtime_error("No se pudo dibujar el formulario."); },
         QStringLiteral("No se pudo dibujar el formulario.")},
    };
    for (const PrintFailure& c : cases) {
        SCOPED_TRACE(c.what);
        // The package of the case before is removed, so finding one afterwards proves that this
        // case copied it.
        QFile::remove(path("destino/") + PackageName);
        m_printFailure = c.raise;
        const auto w = window();
        browseTo(*w, path("destino"));
        m_ui.clear();
        accept(*w);
        EXPECT_EQ(m_ui.texts(),
                  (QStringList{c.message, QStringLiteral("El proceso finalizó correctamente.")}));
        EXPECT_TRUE(QFile::exists(path("destino/") + PackageName));
        EXPECT_FALSE(QFile::exists(staged(PackageName)));
        EXPECT_TRUE(text<QLabel>(*w, "Label1").isEmpty());
    }
}

// Root writes through permission bits, so there the destination cannot be made read-only; a
// file standing where the folder should be refuses the copy for every user.
TEST_F(frmSoportesTest, AFailedCopyKeepsThePackageAndASecondAcceptSucceeds) {
    // Two accepts in the same window: the first cannot copy and keeps the window and the staged
    // package; the second, once the destination is mended, goes through and clears the package
    // from staging.
    const QString destination = path("destino/");
    const bool root = ::geteuid() == 0;
    QString expected;
    if (root) {
        ASSERT_TRUE(QDir(destination).removeRecursively());
        writeFile(path("destino"), "no es una carpeta");
        // ENOTDIR, number 20: the path to the package passes through a plain file.
        expected = QStringLiteral("una parte de la ruta no es una carpeta ( 20)");
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(destination).constData(), 0555), 0);
        expected = QStringLiteral("Disquete protegido contra escritura.");
    }
    const auto w = window();
    browseTo(*w, destination);
    m_ui.clear();
    accept(*w);
    EXPECT_EQ(m_ui.texts(), QStringList{expected});
    EXPECT_TRUE(QFile::exists(staged(PackageName)));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(m_ui.busy());

    if (root) {
        ASSERT_TRUE(QFile::remove(path("destino")));
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("destino")));
    } else {
        // Writing is allowed again for the second accept, and so that the temporary folder can be
        // emptied at the end.
        ASSERT_EQ(::chmod(QFile::encodeName(destination).constData(), 0755), 0);
    }
    m_ui.clear();
    accept(*w);
    EXPECT_EQ(m_ui.texts(), QStringList{QStringLiteral("El proceso finalizó correctamente.")});
    EXPECT_EQ(m_printed.size(), 2) << "each accept packages and prints anew";
    EXPECT_TRUE(QFile::exists(destination + PackageName));
    EXPECT_FALSE(QFile::exists(staged(PackageName)));
}

// The session still names the text file after it is removed, so packaging fails on reading it. The
// empty destination shows that neither a package nor a receipt was written.
TEST_F(frmSoportesTest, APackagingFailureIsShownAndNothingIsPrintedOrCopied) {
    QFile::remove(staged(TextName));
    const auto w = window();
    browseTo(*w, path("destino"));
    m_ui.clear();
    accept(*w);
    ASSERT_EQ(m_ui.boxes().size(), 1);
    EXPECT_EQ(m_ui.last().title, QStringLiteral("ERROR"));
    // Only the beginning is compared, as more text may follow the file's path.
    EXPECT_TRUE(m_ui.last().text.startsWith(QStringLiteral("No se puede leer el archivo ") +
                                            staged(TextName)));
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_TRUE(QDir(path("destino")).isEmpty());
    EXPECT_TRUE(w->isVisible());
}

struct CancelCase {
    const char* what;
    QString folder;
    bool close; // the close box instead of BtnNo
    bool textKept;
};

// Cancelling through BtnNo deletes the staged text file when the destination is another folder,
// and keeps it when the destination is the staging folder itself. Closing the window by its box
// keeps it in either case shown here with destino.
TEST_F(frmSoportesTest, CancelDeletesTheStagedTextFileOnlyForAnotherDestination) {
    const CancelCase cases[] = {
        {"another folder", path("destino"), false, false},
        {"the staging folder", path("windows"), false, true},
        {"the close box", path("destino"), true, true},
    };
    for (const CancelCase& c : cases) {
        // Written anew for each case, as the first one deletes it.
        writeFile(staged(TextName), Filing);
        useUserSettingsFile(path("usuario/sorteval.conf"));
        const auto w = window();
        browseTo(*w, c.folder);
        if (c.close)
            w->close();
        else
            control<QToolButton>(*w, "BtnNo")->click();
        EXPECT_FALSE(w->isVisible()) << c.what;
        EXPECT_EQ(QFile::exists(staged(TextName)), c.textKept) << c.what;
    }
}

TEST_F(frmSoportesTest, WorksFromTheKeyboard) {
    const auto w = window();
    // Key presses reach the focused widget only in an active window, so the test waits for that
    // first.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* drives = control<QComboBox>(*w, "cmbUnidades2");
    drives->setFocus();
    // Moves from the first drive to the second. Unlike chooseDrive, the key makes the list emit
    // activated by itself.
    QTest::keyClick(drives, Qt::Key_Down);
    EXPECT_EQ(text<QLineEdit>(*w, "txtCarpeta"), path("usb/"));
    // A removable drive: folder creation is off, so the focus passes it by.
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("Dir1"), QStringLiteral("btnExaminar"),
                                  QStringLiteral("BtnSi"), QStringLiteral("BtnNo")}));
    // The focus has reached BtnNo, so Return cancels; usb/ is not the staging folder, and the
    // staged text file goes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(staged(TextName)));
}

// Escape on an open drop-down is meant for the list: the staged filing must survive it.
TEST_F(frmSoportesTest, EscapeOnTheOpenDriveListClosesTheListOnly) {
    const auto w = window();
    browseTo(*w, path("destino"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* drives = control<QComboBox>(*w, "cmbUnidades2");
    drives->setFocus();
    // Alt and the down key open the list without changing the drive.
    QTest::keyClick(drives, Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    // The key goes to the widget that has the focus inside the open list, or to the list itself if
    // none has it, as a real key press would.
    QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QFile::exists(staged(TextName)));
    // With the list closed, Escape is Cancelar again, with its rule.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(staged(TextName)));
}

} // namespace
} // namespace sorteval
