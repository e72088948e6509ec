/*
 * Answers the program's boxes, dialogs and print requests with what a test scripted, and writes
 * down what was asked. Replies, paths and inputs leave their queues from the front; an empty queue
 * gives an empty path, no text or the safe reply. Text for the default printer lands in one list
 * of strings, pages in a list of documents. The printers handed out hold references to those lists
 * and to the page hook, so they must not outlive the recorder.
 */
#include "support/RecordingInteraction.h"

#include "platform/CellPrinter.h"
#include "platform/ui/QtPagePrinter.h"

namespace sorteval::test {

namespace {

// Puts text and formatting into one list, so their order can be compared. begin() and end() add
// nothing, so documents printed one after another run together in the sink.
class RecordingPrinter : public TextPrinter {
public:
    RecordingPrinter(QStringList& sink, QString failure)
        : m_sink(sink)
        , m_failure(std::move(failure)) {}
    bool begin(const QString&) override { return true; }
    void printLine(const QString& line) override { m_sink << line; }
    void newPage() override { m_sink << QStringLiteral("\f"); }
    // A failure shows only here: begin() has succeeded and the lines are already in the sink when
    // this returns false.
    bool end() override { return m_failure.isEmpty(); }
    QString errorString() const override { return m_failure; }
    void setBold(bool bold) override {
        m_sink << (bold ? QStringLiteral("<b>") : QStringLiteral("</b>"));
    }
    void setPointSize(double points) override { m_sink << QStringLiteral("<%1pt>").arg(points); }
    void printRule() override { m_sink << QStringLiteral("<rule>"); }
    // Cells and remark are joined without a separator, so "AB" and "x" become "ABx"; the width is
    // not recorded.
    void printWithRemark(const QString& cells, const QString& remark, double) override {
        m_sink << cells + remark;
    }
    int charactersPerLine() const override { return 80; }

private:
    QStringList& m_sink;
    QString m_failure;
};

class RecordingQueue : public PagePrinter {
public:
    RecordingQueue(QString queue, QList<PrintedDocument>& sink, std::function<void(int)>& hook)
        : m_queue(std::move(queue))
        , m_sink(sink)
        , m_hook(hook) {}
    bool begin(const QString& name, const QSizeF& size, int copies) override {
        // Added at the start, so a document that is begun and never ended still shows, with ended
        // false.
        m_sink.append({name, m_queue, size, copies, {}, false});
        // A position rather than a pointer: a second printer may append to the same list and move
        // its elements, but the index still finds this document.
        m_index = m_sink.size() - 1;
        return true;
    }
    bool printPage(const DrawnPage& page) override {
        m_sink[m_index].pages.append(page);
        if (m_hook)
            m_hook(int(m_sink[m_index].pages.size()));
        return true;
    }
    bool end() override {
        m_sink[m_index].ended = true;
        return true;
    }
    QString errorString() const override { return {}; }

private:
    QString m_queue;
    QList<PrintedDocument>& m_sink;
    // A reference to the recorder's member, so a hook set after this printer was made still runs.
    std::function<void(int)>& m_hook;
    // Set by begin(), which must come before printPage() and end(), since both use it as an index.
    qsizetype m_index = -1;
};

Reply safeReply(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return Reply::Ok;
    case MessageButtons::YesNo:
        return Reply::No;
    case MessageButtons::OkCancel:
        return Reply::Cancel;
    }
    // For a value that none of the cases names.
    return Reply::Cancel;
}

} // namespace

RecordingInteraction::RecordingInteraction() {
    installInteraction(this);
}

RecordingInteraction::~RecordingInteraction() {
    // Passes nullptr, not whatever was installed before, so a second recorder does not put the
    // first one back when it goes.
    installInteraction(nullptr);
}

void RecordingInteraction::scriptInputs(QList<std::optional<QString>> values) {
    // Replaces inputs still waiting; it does not add to them.
    m_inputs = QQueue<std::optional<QString>>(values);
}

QStringList RecordingInteraction::texts() const {
    QStringList result;
    for (const RecordedBox& box : m_boxes)
        result << box.text;
    return result;
}

Reply RecordingInteraction::message(MessageIcon icon, const QString& title, const QString& text,
                                    MessageButtons buttons) {
    // Recorded before the hook runs, so the hook finds this box in boxes(). Even for a question
    // defaultReply is still empty then, as question() fills it in after this call returns.
    m_boxes.append({icon, title, text, buttons, std::nullopt});
    if (m_hook)
        m_hook(m_boxes.last());
    // A plain Ok box takes nothing from the queue, so notices do not shift the replies: with two
    // scripted, a question, an Ok box and a question get the first reply, Ok and the second reply.
    if (buttons != MessageButtons::Ok && !m_replies.isEmpty())
        return m_replies.dequeue();
    return safeReply(buttons);
}

Reply RecordingInteraction::question(MessageIcon icon, const QString& title, const QString& text,
                                     Reply defaultReply) {
    const Reply reply = message(icon, title, text, MessageButtons::YesNo);
    m_boxes.last().defaultReply = defaultReply;
    return reply;
}

QString RecordingInteraction::openFileName(const QString& title, const QString& folder,
                                           const QString& filter) {
    m_fileDialogs << title + u'\n' + folder + u'\n' + filter;
    m_places << title + QStringLiteral(": ") + folder;
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString RecordingInteraction::existingFolder(const QString& title, const QString& folder) {
    m_dialogs << title;
    m_places << title + QStringLiteral(": ") + folder;
    return m_folders.isEmpty() ? QString() : m_folders.dequeue();
}

std::optional<QString> RecordingInteraction::inputText(const QString& title, const QString& prompt,
                                                       const QString&) {
    m_dialogs << title + QStringLiteral(": ") + prompt;
    // A scripted nullopt and an empty queue look the same to the caller, while a scripted empty
    // string is an answer without characters.
    return m_inputs.isEmpty() ? std::nullopt : m_inputs.dequeue();
}

QString RecordingInteraction::saveFileName(const QString& title, const QString& path,
                                           const QString&) {
    m_places << title + QStringLiteral(": ") + path;
    return m_saveFiles.isEmpty() ? QString() : m_saveFiles.dequeue();
}

std::unique_ptr<TextPrinter> RecordingInteraction::defaultPrinter() {
    if (m_noPrinter)
        return nullptr;
    // m_printFailure plays no part on this path; it reaches only the string recorder below.
    if (m_textOnPages)
        return std::make_unique<CellPrinter>(pagePrinter());
    // The failure is copied into the printer now, so a later setPrintFailure() affects only
    // printers made after it.
    return std::make_unique<RecordingPrinter>(m_printed, m_printFailure);
}

std::unique_ptr<PagePrinter> RecordingInteraction::pagePrinter() {
    return recordingQueue(QString());
}

std::unique_ptr<PagePrinter> RecordingInteraction::recordingQueue(const QString& queue) {
    if (m_noPrinter)
        return nullptr;
    return std::make_unique<RecordingQueue>(queue, m_documents, m_pageHook);
}

std::optional<PrintRequest> RecordingInteraction::choosePrint(int pageCount) {
    // An engaged but default request, not nullopt, so the caller can tell a missing printer from a
    // cancelled dialog.
    if (m_noPrinter)
        return PrintRequest{};
    m_printDialogs << pageCount;
    if (!m_printChoice)
        return std::nullopt;
    // Copies and page ranges are only passed on. The recorded document shows the copies given to
    // begin() and the pages really printed, so a test sees what the caller made of the request.
    return PrintRequest{std::shared_ptr<PagePrinter>(recordingQueue(m_printChoice->queue)),
                        m_printChoice->copies, m_printChoice->pages};
}

std::unique_ptr<PagePrinter> RecordingInteraction::pdfFile(const QString& path) {
    return pdfFilePrinter(path);
}

void RecordingInteraction::setBusyPointer(bool busy) {
    m_busy = busy;
}

void RecordingInteraction::showStatus(const QString& text) {
    m_status << text;
    if (m_statusHook)
        m_statusHook(text);
}

} // namespace sorteval::test
