#pragma once

class QTranslator;

namespace sorteval {

// Installs Qt's own Spanish texts (dialog buttons, file dialogs) on the running application.
// Returns the installed translator, owned by the application; nullptr when the translations
// are not on this machine.
QTranslator* installSpanishTranslations();

} // namespace sorteval
