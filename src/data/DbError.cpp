#include "data/DbError.h"

#include "session/Mensajes.h"

namespace sorteval {

DbError::DbError(int number, QString description)
    : m_number(number)
    , m_description(std::move(description))
    , m_what(QStringLiteral("%1 (%2)").arg(m_description).arg(m_number).toStdString()) {}

QString errorText(const DbError& error) {
    return errorText(error.description(), error.number());
}

void MuestroFallaDeCarga(const DbError& error) {
    MensajeError(QStringLiteral("Ocurrió el siguiente error ") + QString::number(error.number()) +
                 QStringLiteral(" - ") + error.description());
}

} // namespace sorteval
