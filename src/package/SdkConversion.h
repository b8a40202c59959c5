// Building the repository file with the SDK's converter from the text source the source
// window holds, instead of with the editor's own writer.
#pragma once

#include "model/PluginHeader.h"

#include <QString>
#include <QStringList>

namespace zentri {

class Prompts;

// Saves the source lines as UID + ".txt" in the plugin folder (the working copy, never deleted)
// and in the SDK's emulator folder, runs the converter there and waits for it, then moves its
// output into the plugin folder as UID + ".cre" and writes the descriptor beside it ("Готово!"),
// or reports "Какие-то ошибки были!". No source lines: "Создайте репы!". A converter that cannot
// be started ends the conversion without a word. sdkRoot ends in "/" (empty: none selected).
void ConvertWithSdk(const QString& pluginsFolder, const QString& sdkRoot, const PluginHeader& header,
                    const QStringList& sourceLines, Prompts& prompts);

} // namespace zentri
