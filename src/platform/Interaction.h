#pragma once

#include "platform/DrawnPage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QTextStream;

namespace sorteval {

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, YesNo, OkCancel };
enum class Reply { Ok, Cancel, Yes, No };

// A printer used as a character-cell device: lines of text, page breaks, nothing else.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    virtual bool begin(const QString& documentName) = 0;
    virtual void printLine(const QString& line) = 0;
    virtual void newPage() = 0;
    virtual bool end() = 0;
    virtual QString errorString() const = 0;
    // Lines printed from now on are bold (true) or plain.
    virtual void setBold(bool bold) = 0;
    // The size of the characters, in points; set before begin(), for the whole document.
    virtual void setPointSize(double points) = 0;
    // A rule across the page along the top of the next line, which it takes: that line stays
    // blank.
    virtual void printRule() = 0;
    // One line: the cells in the document's size, then, right after them, a remark in
    // characters of `points` (a smaller size, so that it fits the page whole).
    virtual void printWithRemark(const QString& cells, const QString& remark, double points) = 0;
    // How many characters a line holds on this device's page.
    virtual int charactersPerLine() const = 0;
};

// What the user asked of a printout in the system's print dialog.
struct PrintRequest {
    // The queue as the user set it up there (its copies, sides, page order...), to print on
    // once; nullptr for the default queue as it is.
    std::shared_ptr<PagePrinter> device;
    int copies = 1;
    // The pages asked for: the first and the last of each range, from 1; empty for all.
    QList<std::pair<int, int>> pages;
};

// Everything that asks the user something or shows a box goes through here, so that the core
// never touches a widget and tests can read exactly what a user would have seen.
class Interaction {
public:
    virtual ~Interaction() = default;

    virtual Reply message(MessageIcon icon, const QString& title, const QString& text,
                          MessageButtons buttons) = 0;
    // A Yes/No question whose default button (the one Enter presses) is given: a confirmation
    // that deletes or replaces something defaults to No, so Enter, Enter never destroys data.
    virtual Reply question(MessageIcon icon, const QString& title, const QString& text,
                           Reply defaultReply) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString existingFolder(const QString& title, const QString& folder) = 0;
    virtual std::optional<QString> inputText(const QString& title, const QString& prompt,
                                             const QString& value) = 0;
    // Opened at `path`, a folder and the file name it proposes. Empty text when the user
    // cancels. The dialog itself asks before replacing a file.
    virtual QString saveFileName(const QString& title, const QString& path,
                                 const QString& filter) = 0;
    // The character-cell device on the default print queue; nullptr when there is none.
    virtual std::unique_ptr<TextPrinter> defaultPrinter() = 0;
    // The default print queue as a page device; nullptr when there is none.
    virtual std::unique_ptr<PagePrinter> pagePrinter() = 0;
    // The system's print dialog for a document of `pageCount` pages: the queue (the default one
    // chosen) with its settings, the copies and the pages; nullopt when the user cancels. With
    // no queue at all it is not opened: the request for the default queue, which then has no
    // printer.
    virtual std::optional<PrintRequest> choosePrint(int pageCount) = 0;
    // A PDF file written at path (replaced whole when the document ends); nullptr when this
    // implementation cannot write one.
    virtual std::unique_ptr<PagePrinter> pdfFile(const QString& path) = 0;

    virtual void setBusyPointer(bool busy) = 0;
    virtual void showStatus(const QString& text) = 0;
};

// Without a GUI a box of information goes to standard output, as what a command did, and every
// other box to standard error, titled; every question is answered with its negative reply: a
// batch run never waits on a prompt.
class ConsoleInteraction : public Interaction {
public:
    Reply message(MessageIcon icon, const QString& title, const QString& text,
                  MessageButtons buttons) override;
    Reply question(MessageIcon icon, const QString& title, const QString& text,
                   Reply defaultReply) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString existingFolder(const QString& title, const QString& folder) override;
    std::optional<QString> inputText(const QString& title, const QString& prompt,
                                     const QString& value) override;
    QString saveFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    std::unique_ptr<TextPrinter> defaultPrinter() override;
    std::unique_ptr<PagePrinter> pagePrinter() override;
    std::optional<PrintRequest> choosePrint(int pageCount) override;
    std::unique_ptr<PagePrinter> pdfFile(const QString& path) override;
    void setBusyPointer(bool busy) override;
    void showStatus(const QString& text) override;
};

Interaction& interaction();

// Standard output, written by the console boxes of information and by the batch command alike,
// so that the two keep their order.
QTextStream& standardOutput();

// The folder dialog, title "Indique destino...", opened at `folder`: the chosen folder ending
// in the separator, empty when the user cancels.
QString BuscoCarpeta(const QString& folder = {});
// Not owning; nullptr restores the console implementation.
void installInteraction(Interaction* implementation);

} // namespace sorteval
