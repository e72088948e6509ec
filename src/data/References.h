#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace sorteval {

// While one lives, the reference lookups the field rules run for every line of a file (is
// there a province or a game of this code, what is a province's letter) answer from a copy of
// TblProvincias and TblJuegos read once when it was made, instead of compiling and running a
// query each time. Those tables are never written while the program runs. A table that cannot
// be read is not copied: its lookups go to the database as without a copy, and fail there.
// One at a time, on the thread that runs the check.
class InMemoryReferences {
public:
    InMemoryReferences();
    ~InMemoryReferences();
    InMemoryReferences(const InMemoryReferences&) = delete;
    InMemoryReferences& operator=(const InMemoryReferences&) = delete;

    // The copy in force, or nullptr.
    static const InMemoryReferences* inForce();

    // Empty when the province table was not copied; else whether it holds the code.
    std::optional<bool> hasProvince(double codigo) const;
    std::optional<bool> hasGame(double codigo) const;
    // Empty when the province table was not copied; else the letter (empty for no province).
    std::optional<QString> provinceLetter(double codigo) const;

private:
    std::optional<QHash<double, QString>> m_letras;
    std::optional<QSet<double>> m_juegos;
};

} // namespace sorteval
