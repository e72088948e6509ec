#pragma once

#include <QString>

#include <exception>
#include <string>

namespace sorteval {

// What went wrong, as the user is told it: a Spanish description and its number (the engine's,
// the system's, a printer's or the report engine's), 0 when it has none. A core routine returns
// it, or throws it as a FailureException, and leaves the telling to its window.
struct Failure {
    QString description;
    int number = 0;

    // A caught failure as the user reads it: the description, " (", the number as "#,###" in
    // the regional grouping and ")"; the description alone when there is no number.
    QString text() const;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// The one exception a failure travels in. The database's DbError derives from it; whatever
// catches a failure to tell it catches this type.
class FailureException : public std::exception {
public:
    explicit FailureException(Failure failure);

    const Failure& failure() const { return m_failure; }
    int number() const { return m_failure.number; }
    const QString& description() const { return m_failure.description; }
    // For a reader of logs and test output: the number ungrouped.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Failure m_failure;
    std::string m_what;
};

} // namespace sorteval
