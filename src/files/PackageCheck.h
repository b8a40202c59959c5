// The checks of a plugin package: what would keep it from opening in the editor or from working on
// the phone, and the mistakes an author makes in its tweak entries.
#pragma once

#include <QList>
#include <QString>

namespace zentri {

struct CheckFinding
{
    QString file;      // the package path as given
    int entry = 0;     // the tweak entry's number, counting from 1; 0 when the finding is not about one entry
    QString entryName; // its name, when entry > 0
    QString what;      // the finding, one line, in Russian like the editor's own messages
};

// Everything that would make the package fail to open in the editor or fail on the phone, and the
// mistakes an author makes, in the order found: the archive and its files, the descriptor, the
// repository file's settings, then each tweak entry. Nothing is left on disk: the package is
// extracted into a temporary folder of its own, which goes when the check ends. Throws Error
// (the editor's own message) when the package cannot be read at all: missing, not a regular
// file, not a ZIP archive.
QList<CheckFinding> CheckPackage(const QString& packagePath);

// "file: what", or "file: Твик N «name»: what" for a finding about one entry.
QString FindingLine(const CheckFinding& finding);

} // namespace zentri
