#pragma once

#include "platform/Failure.h"

#include <QString>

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

// A failure of the database: the engine's number and its description.
class DbError : public FailureException {
public:
    DbError(int number, QString description)
        : FailureException({std::move(description), number}) {}
};

// The number a failure of the system (`errnum`, as errno holds it) gets: a full disk, a denied
// permission, a read-only drive and a missing file each their own, as the engine's failures get
// them; DiskError for the rest.
int numberOfSystemError(int errnum);

// "La base de datos '<path>' ya existe.": a new file is never made over one that is there.
DbError existingDatabase(const QString& path);

// What a reading by a column name the rows do not have throws.
DbError itemNotFound(const QString& name);

} // namespace sorteval
