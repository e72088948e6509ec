#pragma once

#include "data/QueryModel.h"

#include <QString>

#include <optional>

namespace sorteval {

// One informed subject as the entry window hands it over.
struct SubjectEntry {
    QString Cuit; // 11 digits, no separators
    QString Denominacion;
    QString Calle;
    QString NroPuerta;
    QString Piso;
    QString Dpto;
    QString Sector;
    QString Torre;
    QString Manzana;
    QString CodigoPostal;
    QString Localidad;
    QString Partido;
    QString Provincia; // the two-digit code
};

// The informed subjects of the current period of session(), on LocalDatabase(). The writes
// throw DbError when the engine fails; nothing of a failed write is kept. A stored subject's
// name becomes the known name of its CUIT.
class PeriodSubjects {
public:
    enum class Result { Stored, Duplicate, Existing, Missing };
    // What a write came to, and the rowid of the row it stored (-1 when it was refused).
    struct Outcome {
        Result result;
        qint64 row = -1;
    };
    // The text the user is shown for a refused write; empty for Stored.
    static QString message(Result result);

    // The grid's rows (Ndoc, then the columns by name), in CUIT order.
    GridQuery gridQuery() const;
    // What the search box finds for `text`: the agents whose CUIT holds its digits, when it is
    // digits (with or without the dashes of nn-nnnnnnnn-n), or whose name holds it, capitals
    // and accents aside. Nothing to look for in a blank text.
    static std::optional<GridSearch> search(const QString& text);
    Outcome add(const SubjectEntry& subject);
    // cuitElegida: the CUIT of the row being modified. A new CUIT takes the agent's commissions
    // of the period with it.
    Outcome modify(const QString& cuitElegida, const SubjectEntry& subject);
    // The agent and its commissions of the period; other periods keep theirs.
    void remove(const QString& cuitElegida);
    // Every agent and every commission of the period.
    void removeAll();
};

} // namespace sorteval
