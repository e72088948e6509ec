/*
 * Puts the program's messages, questions and file choices to the user through Qt's modal boxes,
 * each parented to the window active at that moment, and turns Qt's answers back into Reply
 * values, strings or optionals. Printing goes on to the functions of QtPagePrinter.h. Two things
 * are remembered between calls: the label for status texts and whether the wait pointer is on.
 */
#include "platform/ui/QtInteraction.h"

#include "platform/CellPrinter.h"
#include "platform/ui/QtPagePrinter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrinterInfo>

namespace sorteval {

namespace {

// There is no default case, so a compiler can warn when MessageIcon gains a value; the return
// after the switch serves a number outside the enumeration.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Whatever is not Ok, Yes or No counts as Cancel, so an unexpected button code never reads as
// consent.
Reply replyOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return Reply::Ok;
    case QMessageBox::Yes:
        return Reply::Yes;
    case QMessageBox::No:
        return Reply::No;
    default:
        return Reply::Cancel;
    }
}

// Null when no window of the program is active; the box then opens without a parent.
QWidget* dialogParent() {
    return QApplication::activeWindow();
}

} // namespace

// The override cursor belongs to the application and would outlive this object, so a wait pointer
// still on is taken off here.
QtInteraction::~QtInteraction() {
    setBusyPointer(false);
}

Reply QtInteraction::message(MessageIcon icon, const QString& title, const QString& text,
                             MessageButtons buttons) {
    QMessageBox box(boxIcon(icon), title, text, boxButtons(buttons), dialogParent());
    if (buttons == MessageButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    const int pressed = box.exec();
    // A box with only Ok has one possible answer, however it was closed.
    if (buttons == MessageButtons::Ok)
        return Reply::Ok;
    return replyOf(pressed);
}

// The returned pointer owns the box even though it also has a parent, so the box must be destroyed
// before that parent, which would otherwise delete it too.
std::unique_ptr<QMessageBox> questionBox(MessageIcon icon, const QString& title,
                                         const QString& text, Reply defaultReply, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(boxIcon(icon), title, text,
                                             QMessageBox::Yes | QMessageBox::No, parent);
    box->setEscapeButton(QMessageBox::No);
    // Any default other than Yes puts Enter on No.
    box->setDefaultButton(defaultReply == Reply::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box;
}

Reply QtInteraction::question(MessageIcon icon, const QString& title, const QString& text,
                              Reply defaultReply) {
    return replyOf(questionBox(icon, title, text, defaultReply, dialogParent())->exec());
}

QString QtInteraction::openFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
    // Cancelling gives an empty string here, and likewise in the folder and save dialogs below.
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

QString QtInteraction::existingFolder(const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(dialogParent(), title, folder);
}

std::optional<QString> QtInteraction::inputText(const QString& title, const QString& prompt,
                                                const QString& value) {
    // Tells a cancelled dialog (nullopt) from an empty text that the user accepted.
    bool accepted = false;
    const QString text =
        QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal, value, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

QString QtInteraction::saveFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
    return QFileDialog::getSaveFileName(dialogParent(), title, folder, filter);
}

std::unique_ptr<TextPrinter> QtInteraction::defaultPrinter() {
    std::unique_ptr<PagePrinter> queue = queuePrinter(QString());
    if (!queue)
        return nullptr;
    return std::make_unique<CellPrinter>(std::move(queue));
}

std::unique_ptr<PagePrinter> QtInteraction::pagePrinter() {
    return queuePrinter(QString());
}

std::optional<PrintRequest> QtInteraction::choosePrint(int pageCount) {
    // Without any printer the dialog is skipped and a default request returned; nullopt is kept
    // for the user's cancel.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return PrintRequest{};
    return printDialog(pageCount, dialogParent());
}

std::unique_ptr<PagePrinter> QtInteraction::pdfFile(const QString& path) {
    return pdfFilePrinter(path);
}

void QtInteraction::setBusyPointer(bool busy) {
    // Qt stacks override cursors, so only a change may push or pop one: true, true, false pushes
    // once and pops once, and the normal pointer is back.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtInteraction::showStatus(const QString& text) {
    // The QPointer turns null when the label is destroyed, so a status that arrives before the
    // window exists or after it has gone is dropped.
    if (!m_statusPanel)
        return;
    m_statusPanel->setText(text);
    // A status often announces work that holds the event loop (a compaction, a listing): it is
    // painted now, not when that work is over.
    m_statusPanel->repaint();
}

void QtInteraction::setStatusPanel(QLabel* panel) {
    m_statusPanel = panel;
}

} // namespace sorteval
