// The checks of a plugin package: what would keep it from opening in the editor or from working on
// the phone, and the mistakes an author makes in its tweak entries.
#pragma once

#include "FindingCode.h"

#include <QList>
#include <QString>

namespace zentri {

struct CheckFinding
{
    QString file;       // the package path as given
    FindingCode code{}; // the kind of finding
    int entry = 0;      // the tweak entry's number, counting from 1; 0 when the finding is not about one entry
    QString entryName;  // its name, when entry > 0
    QString what;       // the finding, one line, in Russian like the editor's own messages
};

struct CheckOutcome
{
    enum class Kind
    {
        Checked,   // the package was read: findings holds what was found, none for a clean one
        Unreadable // the package cannot be read at all: reason says why, in the editor's own message
    };

    Kind kind = Kind::Checked;
    QList<CheckFinding> findings;
    QString reason;
};

// Everything that would make the package fail to open in the editor or fail on the phone, and the
// mistakes an author makes, in the order found: the archive and its files, the descriptor, the
// repository file's settings, then each tweak entry. Nothing is written to disk: the package is
// extracted into memory. Unreadable when the package is missing, no regular file or no ZIP
// archive; Error is thrown only when the check itself cannot run.
[[nodiscard]] CheckOutcome CheckPackage(const QString& packagePath);

// "file: what", or "file: Твик N «name»: what" for a finding about one entry.
QString FindingLine(const CheckFinding& finding);

} // namespace zentri
