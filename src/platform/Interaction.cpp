#include "platform/Interaction.h"

#include <QTextStream>

namespace sorteval {

namespace {

ConsoleInteraction& consoleInteraction() {
    static ConsoleInteraction console;
    return console;
}

Interaction* current = nullptr;

} // namespace

Reply ConsoleInteraction::message(MessageIcon, const QString& title, const QString& text,
                                  MessageButtons buttons) {
    QTextStream err(stderr);
    err << title << ": " << text << Qt::endl;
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

std::unique_ptr<TextPrinter> ConsoleInteraction::defaultPrinter() {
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
    if (!chosen.isEmpty() && !chosen.endsWith(u'/'))
        chosen += u'/';
    return chosen;
}

} // namespace sorteval
