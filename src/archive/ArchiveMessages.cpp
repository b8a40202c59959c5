// Texts of the archive component's native codes.
#include "ArchiveMessages.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// One row per native code: its text, with %1 and %2 where the code takes arguments, and whether
// the component's name goes in front.
struct NativeText
{
    NativeCode code;
    const char16_t* text;
    bool withComponentName;
};

// Every NativeCode needs a row here, since NativeMessage's search reaches Q_UNREACHABLE for a code
// it does not find.
constexpr NativeText kTexts[] = {
    {NativeCode::BadEntry, u"Invalid size or check sum of file or unsupported compression format", true},
    {NativeCode::BlankNameOnOpen, u"File name is blank. Specify appropriate file name", true},
    {NativeCode::BlankNameOnCreate, u"File name is blank. Specify appropriate file name", true},
    {NativeCode::NotOpen, u"Archive is not open", true},
    {NativeCode::CannotCreateTarget, u"Cannot create file \"%1\"", true},
    {NativeCode::CannotOpenSource, u"Cannot open file \"%1\"", true},
    {NativeCode::ShortSource, u"Invalid compressed size, rfs.size = %1, count = %2", true},
    {NativeCode::InvalidArchive, u"Invalid archive file.", false},
    {NativeCode::CannotOpenArchive, u"Cannot open archive file. Opening aborted or invalid file", false},
    {NativeCode::CentralDirectoryWrite, u"Write to stream error", true},
    {NativeCode::Deflate64, u"Deflate64 compression method is not supported", false},
    {NativeCode::DiskFull, u"Disk is full. There is not enough free space on disk.", false},
};

} // namespace

QString NativeMessage(const QString& component, NativeCode code, const QStringList& args)
{
    for (const NativeText& entry : kTexts) {
        if (entry.code != code)
            continue;
        QString text = QString::fromUtf16(entry.text);
        // One pass, so a "%2" inside a path is never taken for a placeholder.
        if (args.size() == 1)
            text = text.arg(args[0]);
        else if (args.size() >= 2)
            text = text.arg(args[0], args[1]);
        if (entry.withComponentName)
            text = component + u": "_s + text;
        // The code is padded to five digits: CannotOpenSource, 33, ends in "00033".
        return text + u" - Native error: "_s + u"%1"_s.arg(static_cast<int>(code), 5, 10, QLatin1Char('0'));
    }
    Q_UNREACHABLE();
}

QString WriteFailureMessage(const QString& component, const QString& path, int error)
{
    // An error of 0 means the system gave no reason, and it is told as a full disk, as ENOSPC and
    // EDQUOT are; any other errno is told in the system's own words.
    if (error == 0 || error == ENOSPC || error == EDQUOT)
        return NativeMessage(component, NativeCode::DiskFull);
    return u"%1: Cannot write file \"%2\". %3"_s.arg(component, path, qt_error_string(error));
}

QString FileFailurePromptText(const QString& message)
{
    // Appended with no space before it, so the message should not end in a full stop of its own.
    return message + u". File processing error, possibly disk is full"_s;
}

} // namespace zentri
