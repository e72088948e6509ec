#include "support/RecordingInteraction.h"

namespace sorteval::test {

namespace {

class RecordingPrinter : public TextPrinter {
public:
    explicit RecordingPrinter(QStringList& sink)
        : m_sink(sink) {}
    bool begin(const QString&) override { return true; }
    void printLine(const QString& line) override { m_sink << line; }
    void newPage() override { m_sink << QStringLiteral("\f"); }
    bool end() override { return true; }
    QString errorString() const override { return {}; }

private:
    QStringList& m_sink;
};

Reply safeReply(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return Reply::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return Reply::No;
    case MessageButtons::OkCancel:
        return Reply::Cancel;
    }
    return Reply::Cancel;
}

} // namespace

RecordingInteraction::RecordingInteraction() {
    installInteraction(this);
}

RecordingInteraction::~RecordingInteraction() {
    installInteraction(nullptr);
}

void RecordingInteraction::scriptInputs(QList<std::optional<QString>> values) {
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
    m_boxes.append({icon, title, text, buttons});
    if (m_hook)
        m_hook(m_boxes.last());
    if (buttons != MessageButtons::Ok && !m_replies.isEmpty())
        return m_replies.dequeue();
    return safeReply(buttons);
}

QString RecordingInteraction::openFileName(const QString&, const QString&, const QString&) {
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString RecordingInteraction::existingFolder(const QString& title, const QString&) {
    m_dialogs << title;
    return m_folders.isEmpty() ? QString() : m_folders.dequeue();
}

std::optional<QString> RecordingInteraction::inputText(const QString& title, const QString& prompt,
                                                       const QString&) {
    m_dialogs << title + QStringLiteral(": ") + prompt;
    return m_inputs.isEmpty() ? std::nullopt : m_inputs.dequeue();
}

std::unique_ptr<TextPrinter> RecordingInteraction::defaultPrinter() {
    return std::make_unique<RecordingPrinter>(m_printed);
}

void RecordingInteraction::setBusyPointer(bool busy) {
    m_busy = busy;
    m_pointer.append(busy);
}

void RecordingInteraction::showStatus(const QString& text) {
    m_status << text;
    if (m_statusHook)
        m_statusHook(text);
}

} // namespace sorteval::test
