#pragma once

class QWidget;

namespace sorteval::test {

// The pictures of the README and docs/: with SORTEVAL_PICTURES naming a folder, the window as it
// is now is saved there under the file name; without it nothing happens. Fails the test when the
// file cannot be written.
void GuardoFoto(QWidget& window, const char* file);

} // namespace sorteval::test
