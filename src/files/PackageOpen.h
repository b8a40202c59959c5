// Opening a plugin package into the header, the tweak list and the editor.
#pragma once

#include "base/Progress.h"
#include "model/PluginHeader.h"
#include "model/TweakList.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zentri {

class Prompts;
class TPackwell;

// Extracts the package into a folder of its own under workingRoot (ProgramFolders::opens), reads its
// descriptor into the header and its repository file into the tweak list, and removes the folder;
// true when the package was taken in. In replace mode (appendMode false) the list is emptied and
// clearEditor runs just before the entries are appended; in append mode they go after the existing
// ones. Ends with "Файл настроек не найден!" when there is no repository file, with the path and
// why as the message's details; an archive that does not open keeps its own error, with the same
// details; a package whose files cannot be extracted (cut short, damaged data: after the
// file-failure prompt) ends with "Пакет повреждён!" and what is wrong. A failure after the
// descriptor was read leaves its values in the header. The whole open reports to progress; when
// the user cancels before the package replaces the open plugin, the open ends quietly with the
// header, the tweak list and the editor unchanged, and from that moment on it runs to its end.
bool OpenPackage(const QString& packagePath, const QString& workingRoot, PluginHeader& header, TweakList& repos,
                 bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts,
                 Progress& progress = NoProgress());

// Whether the file name's extension, from its last "." on, is exactly this one (".ZRK" is not ".zrk").
bool HasExtension(const QString& path, const QString& extension);

// Whether a path names a file the package put into the working folder itself, not a link and not
// a file anywhere else that a descriptor line such as "../x" points to.
bool IsExtractedFile(const QString& path, const QString& workingFolder);

// Why the open archive would unpack to more than a plugin can be: each file that is too large
// ("файл «name» в нём занимает N байт"), in directory order, then all the files together ("его
// файлы вместе занимают N байт"); empty when it fits. The open flow refuses the package with the first.
QStringList OversizeReasons(const TPackwell& packwell);

} // namespace zentri
