#pragma once

#include "platform/Interaction.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sorteval::test {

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
    void scriptInputs(QList<std::optional<QString>> values);
    // Runs while a box is "open", e.g. to check the state of the window behind it.
    void onMessage(std::function<void(const RecordedBox&)> hook) { m_hook = std::move(hook); }

    const QList<RecordedBox>& boxes() const { return m_boxes; }
    QStringList texts() const;
    const RecordedBox& last() const { return m_boxes.last(); }
    void clear() { m_boxes.clear(); }
    QStringList statusTexts() const { return m_status; }
    bool busy() const { return m_busy; }
    // Each time the pointer was asked to be the arrow or the hourglass, in order.
    const QList<bool>& pointerChanges() const { return m_pointer; }
    QStringList printedLines() const { return m_printed; }

    Reply message(MessageIcon icon, const QString& title, const QString& text,
                  MessageButtons buttons) override;
    Reply question(MessageIcon icon, const QString& title, const QString& text,
                   Reply defaultReply) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString existingFolder(const QString& title, const QString& folder) override;
    std::optional<QString> inputText(const QString& title, const QString& prompt,
                                     const QString& value) override;
    std::unique_ptr<TextPrinter> defaultPrinter() override;
    void setBusyPointer(bool busy) override;
    void showStatus(const QString& text) override;

private:
    QList<RecordedBox> m_boxes;
    QQueue<Reply> m_replies;
    QQueue<QString> m_files;
    QQueue<QString> m_folders;
    QQueue<std::optional<QString>> m_inputs;
    std::function<void(const RecordedBox&)> m_hook;
    QStringList m_status;
    QList<bool> m_pointer;
    QStringList m_printed;
    bool m_busy = false;
};

} // namespace sorteval::test
