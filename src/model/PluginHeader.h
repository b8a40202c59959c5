// The four texts that head a plugin besides its tweak list, with the texts a new plugin starts with.
#pragma once

#include <QString>

namespace zentri {

struct PluginHeader
{
    QString title = QStringLiteral("Название плагина");
    QString description = QStringLiteral("Описание плагина");
    QString uidDigits = QStringLiteral("00000"); // up to five hex digits; the repository UID is 0xFAC + these
    QString packageName = QStringLiteral("my_tweak");

    friend bool operator==(const PluginHeader&, const PluginHeader&) = default;
};

} // namespace zentri
