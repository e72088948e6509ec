/*
 * Runs a step and turns what it throws into a value or a message. Both forms of guarded() go
 * through caught(), but `show` runs outside its try block, so an exception thrown by `show`
 * reaches the caller.
 */
#include "session/Guard.h"

#include "session/Messages.h"

#include <new>

namespace sorteval {

std::optional<Failure> caught(const std::function<void()>& step) {
    try {
        step();
    } catch (const FailureException& failure) {
        return failure.failure();
    } catch (const std::bad_alloc&) {
        // The library's own words for it are English.
        return Failure{QStringLiteral("No hay memoria suficiente para completar la operación.")};
    } catch (const std::exception& other) {
        // Tried last: std::exception is also the base of std::bad_alloc, and the first handler
        // that fits takes the exception.
        return Failure{QString::fromUtf8(other.what())};
    }
    return std::nullopt;
}

bool guarded(const std::function<void()>& step) {
    return guarded(step, showFailure);
}

bool guarded(const std::function<void()>& step, const std::function<void(const Failure&)>& show) {
    const std::optional<Failure> failure = caught(step);
    if (failure)
        show(*failure);
    return !failure;
}

} // namespace sorteval
