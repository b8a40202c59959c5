// Where the program keeps its plugins and the working folders of opens, decided once at start-up.
#pragma once

#include <QString>

namespace zentri {

struct ProgramFolders
{
    QString plugins; // the plugins folder: one folder per plugin, each with its package; ends in "/"
    QString opens;   // the opens folder: each open makes its working folder in it; ends in "/"
};

// A portable copy (a file named "portable" beside the executable) keeps everything beside the
// executable: plugins there, opens under its "temp/". Otherwise the plugins go where the user
// finds them, "Zentri DevizaV/" in the documents folder (created now, so the open dialog can start
// there), and the opens to "opens/" in the program's cache folder (the cache folder created as well). Throws Error when
// there is nowhere to keep plugins: no home folder, or a documents folder that cannot be created.
ProgramFolders LocateProgramFolders(const QString& executablePath);

} // namespace zentri
