#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace sorteval {

// The program's configuration file (Dalmor.ini beside the program), read once at start.
// Every key the program knows is named here and nowhere else.
class Config {
public:
    static constexpr const char* FileName = "Dalmor.ini";

    // Empty result with a Spanish reason when the file is missing, unreadable or lacks the
    // password.
    static std::optional<Config> load(const QString& iniPath, QString* error);

    QString databasePassword() const { return m_password; }
    // The connect text the database layer expects: ";PWD=" followed by the password.
    QString connectText() const { return QStringLiteral(";PWD=") + m_password; }
    QString agencyCuit() const { return m_agencyCuit; }
    QString helpDeskPhone() const { return m_helpDeskPhone; }
    QString helpDeskEmail() const { return m_helpDeskEmail; }
    QString makerName() const { return m_makerName; }
    QStringList makerUnits() const { return m_makerUnits; }
    // The folder standing for the Windows folder (staging of the filing file); absolute. It
    // may not exist yet: whoever stages a file there makes it.
    QString windowsFolder() const { return m_windowsFolder; }

    // The file holds the database password: anyone else who may read it may read the data. The
    // group the program's folder is shared with (it may write there) counts as its users.
    static bool readableByOthers(const QString& iniPath);

    // The same settings with another staging folder (absolute).
    Config withWindowsFolder(QString folder) const;

    // For tests and tools that build a configuration without a file.
    static Config fromValues(QString password, QString agencyCuit, QString windowsFolder);

private:
    QString m_password;
    QString m_agencyCuit;
    QString m_helpDeskPhone;
    QString m_helpDeskEmail;
    QString m_makerName;
    QStringList m_makerUnits;
    QString m_windowsFolder;
};

const Config& config();
void installConfig(const Config& value);

} // namespace sorteval
