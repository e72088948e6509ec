#pragma once

#include "platform/Failure.h"

#include <functional>
#include <optional>

namespace sorteval {

// The failure `step` throws, caught and not shown: a FailureException's own, memory running
// out in Spanish, any other std::exception as its what(); nothing when the step ran through.
// For a handler that tells the failure later or in its own way, or keeps it.
std::optional<Failure> caught(const std::function<void()>& step);

// What a slot, an event handler or a Qt virtual runs its work through, so that no exception
// reaches Qt: a failure of `step` is shown in the error box (showFailure) and the result is
// false; true when the step ran through. A handler that goes on in another way after a failure
// (back to browsing, a database reopened) tests the result.
bool guarded(const std::function<void()>& step);
// The same with the failure shown by `show`: a window that words it in its own way
// (showLoadFailure for a step of its loading).
bool guarded(const std::function<void()>& step, const std::function<void(const Failure&)>& show);

} // namespace sorteval
