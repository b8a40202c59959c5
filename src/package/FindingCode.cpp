// The text of each finding code, in one place.
#include "FindingCode.h"

using namespace Qt::StringLiterals;

namespace zentri {

// A switch without a default, so that a kind added without its code does not build.
QString FindingCodeName(FindingCode code)
{
    // Each case returns a fixed text made from the enumerator's words, lowercased and joined by
    // "-", so PackageNotZrk gives "package-not-zrk" and EntryKeyDuplicate gives
    // "entry-key-duplicate". Scripts match these texts, so renaming one changes what every
    // existing filter finds.
    switch (code) {
    case FindingCode::PackageNotZrk: return u"package-not-zrk"_s;
    case FindingCode::FileNameUnsafe: return u"file-name-unsafe"_s;
    case FindingCode::FolderInPackage: return u"folder-in-package"_s;
    case FindingCode::FileInFolder: return u"file-in-folder"_s;
    case FindingCode::FileNameDuplicate: return u"file-name-duplicate"_s;
    case FindingCode::FileEncrypted: return u"file-encrypted"_s;
    case FindingCode::PackageTooLarge: return u"package-too-large"_s;
    case FindingCode::PackageNotExtracted: return u"package-not-extracted"_s;
    case FindingCode::FileNotExtracted: return u"file-not-extracted"_s;
    // The cases follow the order of the enum, so a code placed out of step with FindingCode stands
    // out when the two are read side by side.
    case FindingCode::DescriptorMissing: return u"descriptor-missing"_s;
    case FindingCode::DescriptorSeveral: return u"descriptor-several"_s;
    case FindingCode::DescriptorNameInvalid: return u"descriptor-name-invalid"_s;
    case FindingCode::DescriptorTooLong: return u"descriptor-too-long"_s;
    case FindingCode::DescriptorTooShort: return u"descriptor-too-short"_s;
    case FindingCode::RepositoryNameInvalid: return u"repository-name-invalid"_s;
    case FindingCode::PluginUidTooLong: return u"plugin-uid-too-long"_s;
    case FindingCode::RepositoryMissing: return u"repository-missing"_s;
    case FindingCode::RepositoryUidMismatch: return u"repository-uid-mismatch"_s;
    case FindingCode::RepositoryDamaged: return u"repository-damaged"_s;
    case FindingCode::RepositoryNotPlugin: return u"repository-not-plugin"_s;
    // Key order and string length are judged setting by setting while the repository file is
    // decoded, before any entry is checked.
    case FindingCode::KeyOrder: return u"key-order"_s;
    case FindingCode::StringTooLong: return u"string-too-long"_s;
    case FindingCode::EntryCountMissing: return u"entry-count-missing"_s;
    case FindingCode::EntryCountMismatch: return u"entry-count-mismatch"_s;
    case FindingCode::EntryNameEmpty: return u"entry-name-empty"_s;
    case FindingCode::EntryTypeUnknown: return u"entry-type-unknown"_s;
    case FindingCode::EntryKindUnknown: return u"entry-kind-unknown"_s;
    case FindingCode::EntryMinNotInteger: return u"entry-min-not-integer"_s;
    case FindingCode::EntryMaxNotInteger: return u"entry-max-not-integer"_s;
    case FindingCode::EntryRangeInverted: return u"entry-range-inverted"_s;
    case FindingCode::ChoiceNotInteger: return u"choice-not-integer"_s;
    case FindingCode::ChoiceNotReal: return u"choice-not-real"_s;
    case FindingCode::ChoiceOutOfRange: return u"choice-out-of-range"_s;
    case FindingCode::EntryKeyDuplicate: return u"entry-key-duplicate"_s;
    // These last two cases mark a package that went unchecked rather than a fault found inside it.
    case FindingCode::PackageUnreadable: return u"package-unreadable"_s;
    // CheckFailed is also kLastFindingCode, so going from PackageNotZrk up to it passes through
    // every case of this switch.
    case FindingCode::CheckFailed: return u"check-failed"_s;
    }
    // Reached only for a value outside the enumerators, such as an integer cast to FindingCode;
    // the empty text then names no kind.
    return QString();
}

} // namespace zentri
