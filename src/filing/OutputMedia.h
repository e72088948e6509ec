#pragma once

#include "platform/Files.h"

#include <QString>

#include <optional>

namespace sorteval {

// One folder as the file system sees it: links resolved, "." and ".." gone. Folders that do
// not exist compare by their cleaned absolute paths; an empty text is no folder.
bool sameFolder(const QString& a, const QString& b);

// Why a name typed for a new folder is refused: a path separator, "." or "..", anything that
// would reach beyond the destination. Empty for one plain folder name.
QString folderNameRefusal(const QString& name);

// A failure the way the media window words those it has no text for: the description, then
// the number with one leading blank between parentheses. The folder creation puts no blank
// before the parenthesis, the copy does.
QString failureWithNumber(const Failure& failure, const QString& beforeParenthesis);

// The copy's failure as the user reads it: no room, a write-protected or refused medium, a
// medium gone, an unformatted one, or the system's own description.
QString copyFailureText(const Failure& failure);

// Copies the staged package to its destination in one step: the destination holds the whole
// package under its name or nothing new. The failure in the user's words, without a number of
// its own.
std::optional<Failure> copyPackage(const QString& source, const QString& target);

} // namespace sorteval
