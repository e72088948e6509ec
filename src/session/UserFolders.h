#pragma once

#include <QString>

namespace sorteval {

// What a file or folder dialog is opened for: each opens where the user last chose a file or a
// folder for the same purpose. A backup and a restore share theirs, so the restore opens where
// the backups are.
enum class DialogPurpose { Import, Pdf, ErrorExport, TableExport, Backup, Media };

// The folder last chosen for the purpose, while it still exists; otherwise `fallback` (the
// user's home folder when it is empty). Kept per user (a settings file in the user's
// configuration folder, never Dalmor.ini, which belongs to the installation).
QString lastFolder(DialogPurpose purpose, const QString& fallback = {});
// Keeps `folder` (or, with a file's path, its folder) as the purpose's; an empty text, a
// cancelled dialog, changes nothing.
void rememberFolder(DialogPurpose purpose, const QString& folder);
void rememberFileFolder(DialogPurpose purpose, const QString& file);

// The path a save dialog proposes: the purpose's folder and the title as a file name (what a
// file name cannot hold, such as '/', made a dash) with its extension.
QString proposedPath(DialogPurpose purpose, const QString& title, const QString& extension);
// The title of a listing of the current period as a file names it: with the period's year.
QString withPeriod(const QString& title);

// Where the user's settings are kept; an empty text goes back to the user's configuration
// folder. Tests keep them in a temporary folder of their own.
void useUserSettingsFile(const QString& path);

} // namespace sorteval
