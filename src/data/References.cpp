/*
 * Loads the province letters and game codes into memory and answers lookups from there. The
 * constructor reads each table on its own, so one may be missing while the other serves, then
 * publishes the object through a file-wide pointer that the destructor clears. A lookup gives
 * nullopt when its table was not read, which differs from a code that is not in it.
 */
#include "data/References.h"

#include "data/Connections.h"

namespace sorteval {

namespace {

const InMemoryReferences* copiaVigente = nullptr;

// False can come after some rows were handed over: a failure fetching the third leaves two, so
// callers fill a local and keep it only on true.
template <typename Fila> bool readReferenceRows(const QString& select, Fila fila) {
    try {
        Query filas = TablesDatabase().query(select);
        while (filas.next())
            fila(filas);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

InMemoryReferences::InMemoryReferences() {
    QHash<double, QString> letras;
    if (readReferenceRows(QStringLiteral("SELECT Codigo, Letra FROM TblProvincias"),
                          [&](const Query& fila) {
                              letras.insert(fila.value(0).toDouble(), fila.value(1).toString());
                          }))
        m_letras = std::move(letras);
    QSet<double> juegos;
    if (readReferenceRows(QStringLiteral("SELECT Codigo FROM TblJuegos"),
                          [&](const Query& fila) { juegos.insert(fila.value(0).toDouble()); }))
        m_juegos = std::move(juegos);
    copiaVigente = this;
}

InMemoryReferences::~InMemoryReferences() {
    copiaVigente = nullptr;
}

const InMemoryReferences* InMemoryReferences::inForce() {
    return copiaVigente;
}

std::optional<bool> InMemoryReferences::hasProvince(double codigo) const {
    if (!m_letras)
        return std::nullopt;
    return m_letras->contains(codigo);
}

std::optional<bool> InMemoryReferences::hasGame(double codigo) const {
    if (!m_juegos)
        return std::nullopt;
    return m_juegos->contains(codigo);
}

std::optional<QString> InMemoryReferences::provinceLetter(double codigo) const {
    if (!m_letras)
        return std::nullopt;
    // An unknown code gives an empty text, not nullopt.
    return m_letras->value(codigo);
}

} // namespace sorteval
