#pragma once

#include "data/DbError.h"

#include <functional>

namespace sorteval::test {

// The engine error number the action throws, or 0 when it succeeds.
inline int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& error) {
        return error.number();
    }
    return 0;
}

} // namespace sorteval::test
