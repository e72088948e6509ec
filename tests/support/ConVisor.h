#pragma once

#include <functional>

namespace sorteval {
class FrmListado;
}

namespace sorteval::test {

// Runs open and, once the report viewer it opens is showing, inside on it; then leaves the
// viewer with its exit button. False when no viewer opened.
bool conVisor(const std::function<void()>& open, const std::function<void(FrmListado&)>& inside);

} // namespace sorteval::test
