#pragma once

namespace sorteval {

// Window layouts are measured in twips (1/1440 inch); this converts at the primary screen's
// logical resolution (15 twips a pixel at 96 dpi).
int twipsToPixels(int twips);

} // namespace sorteval
