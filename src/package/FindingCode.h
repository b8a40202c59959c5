// The stable codes of the package check's findings: one per kind of finding, for scripts that
// sort, filter or count what the check reports whatever language its texts are in.
#pragma once

#include <QString>

namespace zentri {

// A kind of finding of the package check, and the two ways a package goes unchecked. Each has a
// code of its own (FindingCodeName); a code once given to a kind is never given to another,
// and the list of codes in the companion's manual page names every one.
enum class FindingCode
{
    // The archive and its files.
    PackageNotZrk,
    FileNameUnsafe,
    FolderInPackage,
    FileInFolder,
    FileNameDuplicate,
    FileEncrypted,
    PackageTooLarge,
    PackageNotExtracted,
    FileNotExtracted,
    // The descriptor.
    DescriptorMissing,
    DescriptorSeveral,
    DescriptorNameInvalid,
    DescriptorTooLong,
    DescriptorTooShort,
    RepositoryNameInvalid,
    PluginUidTooLong,
    // The repository file and its settings.
    RepositoryMissing,
    RepositoryUidMismatch,
    RepositoryDamaged,
    RepositoryNotPlugin,
    KeyOrder,
    StringTooLong,
    EntryCountMissing,
    EntryCountMismatch,
    // Each tweak entry.
    EntryNameEmpty,
    EntryTypeUnknown,
    EntryKindUnknown,
    EntryMinNotInteger,
    EntryMaxNotInteger,
    EntryRangeInverted,
    ChoiceNotInteger,
    ChoiceNotReal,
    ChoiceOutOfRange,
    EntryKeyDuplicate,
    // The package went unchecked: it cannot be read, or the check could not run on it.
    PackageUnreadable,
    CheckFailed,
};

// The last kind, so that every code can be gone through.
inline constexpr FindingCode kLastFindingCode = FindingCode::CheckFailed;

// The code of a kind: a few lowercase English words joined by "-", such as "entry-key-duplicate".
QString FindingCodeName(FindingCode code);

} // namespace zentri
