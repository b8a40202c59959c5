// The archive component's messages: the text of a native code with its arguments, the
// component's name in front (for most codes) and " - Native error: " with five digits behind.
#pragma once

#include "base/Error.h"

#include <QString>
#include <QStringList>

namespace zentri {

enum class NativeCode
{
    BadEntry = 8,           // size, checksum or compression method of an entry
    BlankNameOnOpen = 9,    // FileName has no file name part (opening to read)
    BlankNameOnCreate = 10, // FileName has no file name part (creating)
    NotOpen = 13,
    CannotCreateTarget = 19, // %1: target path
    CannotOpenSource = 33,   // %1: source path
    ShortSource = 34,        // %1: length, %2: bytes read
    InvalidArchive = 35,
    CannotOpenArchive = 44,
    CentralDirectoryWrite = 46,
    Deflate64 = 55,
    DiskFull = 65,
};

// E.g. "Packwell1: Cannot open file "/a/b.plg" - Native error: 00033".
QString NativeMessage(const QString& component, NativeCode code, const QStringList& args = {});
inline Error NativeError(const QString& component, NativeCode code, const QStringList& args = {})
{
    return Error(NativeMessage(component, code, args));
}

// What a failed write of the file at path says: the disk-full text when the system ran out of room
// (or gave no reason), otherwise the system's own reason, so a file-size limit or a failing device
// is not taken for a full disk.
QString WriteFailureMessage(const QString& component, const QString& path, int error);

// The file-failure prompt's text around a message.
QString FileFailurePromptText(const QString& message);

} // namespace zentri
