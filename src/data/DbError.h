#pragma once

#include <QString>

#include <exception>
#include <string>

namespace sorteval {

// Engine error numbers the program tests. They keep the numbers of the engine the regime's
// program was first written for, so that callers read as the rules do.
namespace DbErrorNumber {
constexpr int EngineFault = 3000;
constexpr int InvalidArgument = 3001;
constexpr int TableLocked = 3008;
constexpr int TableExists = 3010;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;
constexpr int ReadOnly = 3027;
constexpr int WrongPassword = 3031;
constexpr int NoPermission = 3033;
constexpr int TransactionUndone = 3034;
constexpr int OutOfMemory = 3035;
constexpr int DiskError = 3043;
constexpr int RecordTooLarge = 3047;
constexpr int Damaged = 3049;
constexpr int CannotOpen = 3051;
constexpr int Interrupted = 3059;
constexpr int TableNotFound = 3078;
constexpr int InvalidStatement = 3129;
constexpr int FieldTooSmall = 3163;
constexpr int OutputTableNotFound = 3192;
constexpr int DatabaseExists = 3204;
constexpr int Locked = 3218;
constexpr int ItemNotFound = 3265;
constexpr int SyntaxInCreateTable = 3290;
constexpr int RequiredValue = 3314;
constexpr int RuleBroken = 3317;
constexpr int DropMissing = 3376;
constexpr int TypeMismatch = 3464;
} // namespace DbErrorNumber

class DbError : public std::exception {
public:
    DbError(int number, QString description);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

// A caught failure as the user sees it: its description, " (", its number as "#,###", ")".
QString errorText(const DbError& error);
// A step of a window's loading that failed (the window goes on loading): "Ocurrió el siguiente
// error " + number + " - " + description in the error box.
void MuestroFallaDeCarga(const DbError& error);

} // namespace sorteval
