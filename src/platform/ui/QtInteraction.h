#pragma once

#include "platform/Interaction.h"

#include <QPointer>

class QLabel;
class QMessageBox;
class QWidget;

namespace sorteval {

// The box a question shows: its icon, title and text, Sí and No, Enter pressing the default
// and Escape answering No. (The picture of the restore's question is taken of it.)
std::unique_ptr<QMessageBox> questionBox(MessageIcon icon, const QString& title,
                                         const QString& text, Reply defaultReply, QWidget* parent);

// The windowed program's boxes and dialogs: Qt's own, in Spanish once the translations are
// loaded, parented to the active window.
class QtInteraction : public Interaction {
public:
    ~QtInteraction() override;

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

    // The label that shows the status text (panel 1 of the main window's status bar).
    void setStatusPanel(QLabel* panel);

private:
    QPointer<QLabel> m_statusPanel;
    bool m_busy = false;
};

} // namespace sorteval
