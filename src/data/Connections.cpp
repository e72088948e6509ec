/*
 * Holds two shared connections, each constructed on its first call.
 */
#include "data/Connections.h"

namespace sorteval {

Database& LocalDatabase() {
    static Database local;
    return local;
}

Database& TablesDatabase() {
    static Database tables;
    return tables;
}

} // namespace sorteval
