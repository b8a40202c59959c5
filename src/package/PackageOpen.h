// Opening a plugin package into the header, the tweak list and the editor.
#pragma once

#include "PackageOutcome.h"
#include "base/Progress.h"
#include "model/PluginHeader.h"
#include "model/TweakList.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zentri {

class Prompts;
class ZipArchive;

// Extracts the package into a folder of its own under opensFolder (ProgramFolders::opens), reads its
// descriptor into the header and its repository file into the tweak list, and removes the folder.
// In replace mode (appendMode false) the list is emptied and clearEditor runs just before the
// entries are appended; in append mode they go after the existing ones. Opened when the package
// was taken in. Refused, with the path and why as the refusal's details:
// "Файл настроек не найден!" (a notice) when there is no package or no repository file in it; an
// archive that does not open with its own error; "Пакет повреждён!" or "Пакет не открыт!" with what is wrong for a
// package whose files cannot be extracted (cut short, damaged data: after the file-failure
// prompt); a package larger than a plugin can be before anything is extracted. A refusal or a
// failure after the descriptor was read leaves its values in the header. The whole open reports
// to progress; when the user cancels before the package replaces the open plugin, the open ends
// Cancelled with the header, the tweak list and the editor unchanged, and from that moment on it
// runs to its end. What goes wrong unexpectedly (no working folder, a repository file that does
// not decode) is thrown as Error.
[[nodiscard]] OpenOutcome OpenPackage(const QString& packagePath, const QString& opensFolder, PluginHeader& header,
                                      TweakList& entries, bool appendMode, const std::function<void()>& clearEditor,
                                      Prompts& prompts, Progress& progress = NoProgress());

// The same open with the package's files extracted into memory instead of a working folder, for
// a reader that needs no files on disk (the companion): the same refusals, messages and outcomes,
// but a file the package lacks is named «package» › name where the window names its working folder.
[[nodiscard]] OpenOutcome OpenPackageInMemory(const QString& packagePath, PluginHeader& header, TweakList& entries,
                                              bool appendMode, const std::function<void()>& clearEditor,
                                              Prompts& prompts, Progress& progress = NoProgress());

// How messages name a file of a package: «package» › entry.
QString PackageEntryName(const QString& packagePath, const QString& entryName);

// Whether the file name's extension, from its last "." on, is exactly this one (".ZRK" is not ".zrk").
bool HasExtension(const QString& path, const QString& extension);

// Whether a path names a file the package put into the working folder itself, not a link and not
// a file anywhere else that a descriptor line such as "../x" points to.
bool IsExtractedFile(const QString& path, const QString& workingFolder);

// Why the open archive would unpack to more than a plugin can be: each file that is too large
// ("файл «name» в нём занимает N байт"), in directory order, then all the files together ("его
// файлы вместе занимают N байт"); empty when it fits. The open flow refuses the package with the first.
QStringList OversizeReasons(const ZipArchive& zipArchive);

} // namespace zentri
