#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace sorteval {

enum class MessageIcon { None, Information, Warning, Critical, Question };
// YesNoDefaultNo: Yes and No with No the default button, for a question whose Yes cannot be
// undone from the program.
enum class MessageButtons { Ok, YesNo, OkCancel, YesNoDefaultNo };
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
};

// Everything that asks the user something or shows a box goes through here, so that the core
// never touches a widget and tests can read exactly what a user would have seen.
class Interaction {
public:
    virtual ~Interaction() = default;

    virtual Reply message(MessageIcon icon, const QString& title, const QString& text,
                          MessageButtons buttons) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString existingFolder(const QString& title, const QString& folder) = 0;
    virtual std::optional<QString> inputText(const QString& title, const QString& prompt,
                                             const QString& value) = 0;
    virtual std::unique_ptr<TextPrinter> defaultPrinter() = 0;

    virtual void setBusyPointer(bool busy) = 0;
    virtual void showStatus(const QString& text) = 0;
};

// Without a GUI the boxes go to standard error and every question is answered with its
// negative reply: a batch run never waits on a prompt.
class ConsoleInteraction : public Interaction {
public:
    Reply message(MessageIcon icon, const QString& title, const QString& text,
                  MessageButtons buttons) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString existingFolder(const QString& title, const QString& folder) override;
    std::optional<QString> inputText(const QString& title, const QString& prompt,
                                     const QString& value) override;
    std::unique_ptr<TextPrinter> defaultPrinter() override;
    void setBusyPointer(bool busy) override;
    void showStatus(const QString& text) override;
};

Interaction& interaction();

// The folder dialog, title "Indique destino...", opened at `folder`: the chosen folder ending
// in the separator, empty when the user cancels.
QString BuscoCarpeta(const QString& folder = {});
// Not owning; nullptr restores the console implementation.
void installInteraction(Interaction* implementation);

} // namespace sorteval
