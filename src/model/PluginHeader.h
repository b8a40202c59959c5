// The four texts that head a plugin besides its tweak list, with the texts a new plugin starts with.
#pragma once

#include <QString>

namespace zentri {

struct PluginHeader
{
    QString SetName = QStringLiteral("Название плагина");
    QString SetDescr = QStringLiteral("Описание плагина");
    QString SetUID = QStringLiteral("00000"); // up to five hex digits; the repository UID is 0xFAC + these
    QString PluginName = QStringLiteral("my_tweak");

    friend bool operator==(const PluginHeader&, const PluginHeader&) = default;
};

} // namespace zentri
