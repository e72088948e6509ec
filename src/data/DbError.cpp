#include "data/DbError.h"

namespace sorteval {

QString errorText(const DbError& error) {
    return error.failure().text();
}

} // namespace sorteval
