/*
 * Holds the one Interaction that the program talks through, and the console one used while none is
 * installed. interaction() looks at the pointer at each call, so an installation takes effect from
 * the next call, and the installed object must stay alive until it is replaced. The console one
 * waits for no input: it prints the box and replies at once.
 */
#include "platform/Interaction.h"

#include <QTextStream>

namespace sorteval {

namespace {

ConsoleInteraction& consoleInteraction() {
    static ConsoleInteraction console;
    return console;
}

Interaction* current = nullptr;

// A title that ends its own sentence ("Error crítico.") takes no colon after it.
QString titleLead(const QString& title) {
    const bool ended = !title.isEmpty() && QStringLiteral(".:!?").contains(title.back());
    return title + (ended ? QStringLiteral(" ") : QStringLiteral(": "));
}

} // namespace

QTextStream& standardOutput() {
    static QTextStream stream(stdout);
    return stream;
}

Reply ConsoleInteraction::message(MessageIcon icon, const QString& title, const QString& text,
                                  MessageButtons buttons) {
    if (icon == MessageIcon::Information) {
        standardOutput() << text << Qt::endl;
    } else {
        // Flushes the pending output first, so that on a shared terminal it appears before this
        // box.
        standardOutput().flush();
        QTextStream(stderr) << titleLead(title) << text << Qt::endl;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        return Reply::Ok;
    case MessageButtons::YesNo:
        return Reply::No;
    case MessageButtons::OkCancel:
        return Reply::Cancel;
    }
    return Reply::Cancel;
}

// The default reply is ignored: even a question that defaults to Yes gets No here.
Reply ConsoleInteraction::question(MessageIcon icon, const QString& title, const QString& text,
                                   Reply) {
    return message(icon, title, text, MessageButtons::YesNo);
}

QString ConsoleInteraction::openFileName(const QString&, const QString&, const QString&) {
    return {};
}

QString ConsoleInteraction::existingFolder(const QString&, const QString&) {
    return {};
}

std::optional<QString> ConsoleInteraction::inputText(const QString&, const QString&,
                                                     const QString&) {
    return std::nullopt;
}

QString ConsoleInteraction::saveFileName(const QString&, const QString&, const QString&) {
    return {};
}

std::unique_ptr<TextPrinter> ConsoleInteraction::defaultPrinter() {
    return nullptr;
}

std::unique_ptr<PagePrinter> ConsoleInteraction::pagePrinter() {
    return nullptr;
}

// An empty request, not nullopt, which would mean that the user cancelled: one copy of all the
// pages on the default queue.
std::optional<PrintRequest> ConsoleInteraction::choosePrint(int) {
    return PrintRequest{};
}

std::unique_ptr<PagePrinter> ConsoleInteraction::pdfFile(const QString&) {
    return nullptr;
}

void ConsoleInteraction::setBusyPointer(bool) {}

void ConsoleInteraction::showStatus(const QString&) {}

Interaction& interaction() {
    return current ? *current : consoleInteraction();
}

void installInteraction(Interaction* implementation) {
    current = implementation;
}

QString BuscoCarpeta(const QString& folder) {
    QString chosen = interaction().existingFolder(QStringLiteral("Indique destino..."), folder);
    // The separator lets callers append a file name directly. A cancelled dialog must stay empty,
    // or it would turn into "/", the root folder.
    if (!chosen.isEmpty() && !chosen.endsWith(u'/'))
        chosen += u'/';
    return chosen;
}

} // namespace sorteval
