// Building the repository file with the SDK's converter from the text source the source
// window holds, instead of with the editor's own writer.
#pragma once

#include "model/PluginHeader.h"

#include <QString>
#include <QStringList>

namespace zentri {

class Prompts;

// How a conversion ended.
enum class ConversionOutcome
{
    Built,      // the repository file and the descriptor are in the plugin folder
    NoSource,   // there were no source lines: nothing was written
    NotStarted, // the converter could not be started
    Failed,     // the converter ran and made no repository file
};

// Saves the source lines as UID + ".txt" in the plugin folder (the working copy, never deleted)
// and in the SDK's emulator folder, runs the converter there and waits for it, then moves its
// output into the plugin folder as UID + ".cre" and writes the descriptor beside it. sdkRoot ends
// in "/" (empty: none selected). Throws Error when a file cannot be written.
ConversionOutcome ConvertWithSdk(const QString& pluginsFolder, const QString& sdkRoot, const PluginHeader& header,
                                 const QStringList& sourceLines);

// What the window tells when a conversion ends: "Готово!" when built, "Создайте репы!" without
// source lines, "Какие-то ошибки были!" when the converter made nothing; a converter that could
// not be started ends without a word.
void TellConversionOutcome(ConversionOutcome outcome, Prompts& prompts);

} // namespace zentri
