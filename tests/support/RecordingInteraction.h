#pragma once

#include "platform/DrawnPage.h"
#include "platform/Interaction.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sorteval::test {

// One document sent to the recording print queue.
struct PrintedDocument {
    QString name;
    QString queue; // empty: the default queue
    QSizeF pageSize;
    int copies = 0;
    QList<DrawnPage> pages;
    bool ended = false;
};

struct RecordedBox {
    MessageIcon icon;
    QString title;
    QString text;
    MessageButtons buttons;
    // The button Enter presses in a question; none for a plain box.
    std::optional<Reply> defaultReply;
};

// Keeps every box a user would have seen and answers with scripted replies. Installs itself
// for its lifetime.
class RecordingInteraction : public Interaction {
public:
    RecordingInteraction();
    ~RecordingInteraction() override;

    // Replies to the next questions, in order; a box with no scripted reply gets Ok / No /
    // Cancel (the safe answer).
    void scriptReplies(QList<Reply> replies) { m_replies = QQueue<Reply>(replies); }
    void scriptFiles(QStringList paths) { m_files = QQueue<QString>(paths); }
    void scriptFolders(QStringList paths) { m_folders = QQueue<QString>(paths); }
    void scriptSaveFiles(QStringList paths) { m_saveFiles = QQueue<QString>(paths); }
    // A machine without any print queue (the default: one queue that records what it gets).
    void setNoPrinter(bool none) { m_noPrinter = none; }
    // The default printer draws its lines on pages, as the program's does (a CellPrinter on the
    // recording queue): what it printed is then in printedDocuments(), not in printedLines().
    void drawTextOnPages(bool on) { m_textOnPages = on; }
    // The default printer fails at the end of each document, for this reason (empty: it works).
    void setPrintFailure(QString reason) { m_printFailure = std::move(reason); }
    // What the user asks for in the print dialog (default: the default queue, one copy, every
    // page); nullopt cancels. Without any queue the dialog is not opened.
    struct PrintChoice {
        QString queue; // empty: the default queue
        int copies = 1;
        QList<std::pair<int, int>> pages;
    };
    void scriptPrint(std::optional<PrintChoice> choice) { m_printChoice = std::move(choice); }
    // Runs after each page the recording queue takes, with the page's number from 1.
    void onPagePrinted(std::function<void(int)> hook) { m_pageHook = std::move(hook); }
    void scriptInputs(QList<std::optional<QString>> values);
    // Runs while a box is "open", e.g. to check the state of the window behind it.
    void onMessage(std::function<void(const RecordedBox&)> hook) { m_hook = std::move(hook); }
    // Runs on each status text after it is recorded; may throw to make the work fail there.
    void onStatus(std::function<void(const QString&)> hook) { m_statusHook = std::move(hook); }

    const QList<RecordedBox>& boxes() const { return m_boxes; }
    QStringList texts() const;
    const RecordedBox& last() const { return m_boxes.last(); }
    void clear() { m_boxes.clear(); }
    QStringList statusTexts() const { return m_status; }
    bool busy() const { return m_busy; }
    // What the default printer got, in order: each line, "\f" for a new page, "<b>" and "</b>"
    // for bold on and off, "<rule>", "<9pt>" for the size of the characters.
    QStringList printedLines() const { return m_printed; }
    // The folder dialogs and input boxes opened, in order: "title" or "title: prompt".
    QStringList dialogs() const { return m_dialogs; }
    const QList<PrintedDocument>& printedDocuments() const { return m_documents; }
    // The open-file dialogs asked for, in order: title, folder and filter, one a line.
    QStringList fileDialogs() const { return m_fileDialogs; }
    // Every file and folder dialog opened, in order, as "title: where it opened" (the folder,
    // or for a save dialog the path it proposes).
    QStringList dialogPlaces() const { return m_places; }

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
    // The scripted request; the page count each dialog offered is in printDialogs().
    std::optional<PrintRequest> choosePrint(int pageCount) override;
    const QList<int>& printDialogs() const { return m_printDialogs; }
    // The real PDF writer: tests read back what it wrote.
    std::unique_ptr<PagePrinter> pdfFile(const QString& path) override;
    void setBusyPointer(bool busy) override;
    void showStatus(const QString& text) override;

private:
    // The recording queue of that name (empty: the default one); nullptr without a printer.
    std::unique_ptr<PagePrinter> recordingQueue(const QString& queue);

    QList<RecordedBox> m_boxes;
    QQueue<Reply> m_replies;
    QQueue<QString> m_files;
    QQueue<QString> m_folders;
    QQueue<QString> m_saveFiles;
    QQueue<std::optional<QString>> m_inputs;
    std::function<void(const RecordedBox&)> m_hook;
    std::function<void(const QString&)> m_statusHook;
    QStringList m_status;
    QStringList m_printed;
    QStringList m_dialogs;
    QStringList m_fileDialogs;
    QStringList m_places;
    QList<PrintedDocument> m_documents;
    std::function<void(int)> m_pageHook;
    bool m_noPrinter = false;
    bool m_textOnPages = false;
    QString m_printFailure;
    std::optional<PrintChoice> m_printChoice = PrintChoice{};
    QList<int> m_printDialogs;
    bool m_busy = false;
};

} // namespace sorteval::test
