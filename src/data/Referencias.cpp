/*
 * Keeps provinces and games in hashed copies keyed by their code as a double. The constructor
 * fills them through leo() and then sets copiaVigente, from which vigente() hands the object out
 * until it is destroyed. The lookups run no query; nullopt tells the caller that the table could
 * not be read.
 */
#include "data/Referencias.h"

#include "data/Connections.h"

namespace sorteval {

namespace {

const ReferenciasEnMemoria* copiaVigente = nullptr;

template <typename Fila> bool leo(const QString& select, Fila fila) {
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

ReferenciasEnMemoria::ReferenciasEnMemoria() {
    QHash<double, QString> letras;
    if (leo(QStringLiteral("SELECT Codigo, Letra FROM TblProvincias"), [&](const Query& fila) {
            // A repeated code keeps the letter read last: rows (7, A) and (7, B) leave B.
            letras.insert(fila.value(0).toDouble(), fila.value(1).toString());
        }))
        m_letras = std::move(letras);
    QSet<double> juegos;
    if (leo(QStringLiteral("SELECT Codigo FROM TblJuegos"),
            [&](const Query& fila) { juegos.insert(fila.value(0).toDouble()); }))
        m_juegos = std::move(juegos);
    // Set last, so vigente() never gives out a half-filled copy.
    copiaVigente = this;
}

ReferenciasEnMemoria::~ReferenciasEnMemoria() {
    // Clears the pointer whichever object it names, so two lifetimes must not overlap.
    copiaVigente = nullptr;
}

const ReferenciasEnMemoria* ReferenciasEnMemoria::vigente() {
    return copiaVigente;
}

std::optional<bool> ReferenciasEnMemoria::hayProvincia(double codigo) const {
    if (!m_letras)
        return std::nullopt;
    return m_letras->contains(codigo);
}

std::optional<bool> ReferenciasEnMemoria::hayJuego(double codigo) const {
    if (!m_juegos)
        return std::nullopt;
    return m_juegos->contains(codigo);
}

std::optional<QString> ReferenciasEnMemoria::letra(double codigo) const {
    if (!m_letras)
        return std::nullopt;
    return m_letras->value(codigo);
}

} // namespace sorteval
