// Qt's own dialogs and buttons in Russian, as the rest of the window speaks.
#pragma once

namespace zentri {

// Installs Qt's Russian translation (Debian's qt6-translations-l10n) for the application, once:
// the open dialog, the standard buttons and the context menus then speak Russian. False when the
// translation is not installed; everything then stays in Qt's English.
bool LoadQtTranslation();

} // namespace zentri
