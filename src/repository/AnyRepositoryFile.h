// A whole binary Central Repository file of any persistence format version (0 to 3), as stored.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace zentri {

// An access policy record: a single key (low key; high key and mask are 0 in version 0 and 1
// files and flags in later ones) or a key range, with the read and write security policy
// packages as stored (normally eight bytes: type, capabilities, SID or VID).
struct AccessPolicy
{
    std::uint32_t iLowKey = 0;
    std::uint32_t iHighKey = 0;
    std::uint32_t iKeyMask = 0;
    QByteArray iReadPolicy;
    QByteArray iWritePolicy;

    friend bool operator==(const AccessPolicy&, const AccessPolicy&) = default;
};

// The metadata given to every setting of a key range.
struct RangeMeta
{
    std::uint32_t iLowKey = 0;
    std::uint32_t iHighKey = 0;
    std::uint32_t iKeyMask = 0;
    std::uint32_t iMeta = 0;

    friend bool operator==(const RangeMeta&, const RangeMeta&) = default;
};

// A setting. Every string value is stored as 8-bit bytes; the reader keeps it as UTF-16 code
// units (QString) when the bytes are UTF-16 text a text repository source can carry, and as
// the bytes themselves (QByteArray) otherwise: 8-bit text or binary data.
struct Setting
{
    using Value = std::variant<std::int32_t, double, QString, QByteArray>;

    std::uint32_t iKey = 0;
    std::uint32_t iMeta = 0;
    Value iValue;

    friend bool operator==(const Setting&, const Setting&) = default;
};

// Policies and settings hold no pointer into themselves (the variant's value lies within it, a
// QString or QByteArray moves by its bytes), so a list of hundreds of thousands of them grows by
// moving its bytes rather than each element. For the variant this is a fact of the standard
// library built with (GNU libstdc++ keeps its value in place and no pointer to it), not a promise
// of the language.
} // namespace zentri
Q_DECLARE_TYPEINFO(zentri::AccessPolicy, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(zentri::Setting, Q_RELOCATABLE_TYPE);
namespace zentri {

struct AnyRepositoryFile
{
    std::array<std::uint32_t, 3> uids{}; // the store's UID1 (always 0x10000037), UID2, UID3
    std::uint32_t streamPosition = 0;    // where the repository stream starts
    std::uint8_t version = 0;            // persistence format version 0..3
    std::uint32_t repositoryUid = 0;
    std::uint8_t keyspaceType = 0; // version 3 only
    std::uint32_t owner = 0;
    QList<AccessPolicy> singlePolicies;
    QList<AccessPolicy> rangePolicies;
    QByteArray defaultReadPolicy;
    QByteArray defaultWritePolicy;
    std::uint32_t defaultPolicyHighKey = 0; // version 2 and 3
    std::uint32_t defaultPolicyKeyMask = 0; // version 2 and 3
    std::uint32_t defaultMeta = 0;
    QList<RangeMeta> rangeMeta;
    std::int64_t timeStamp = 0;
    QList<Setting> settings;
    QList<std::uint32_t> deletedSettings; // version 1 and later

    friend bool operator==(const AnyRepositoryFile&, const AnyRepositoryFile&) = default;
};

// Whether a string value's bytes are best kept as UTF-16 text: an even number of bytes, not all
// printable ASCII (such bytes are more likely 8-bit text than CJK characters), and IsPlainText.
bool IsUtf16Text(QByteArrayView bytes);
// The same for the UTF-16LE bytes of the units, without making them.
bool IsUtf16Text(QStringView units);
// The text of such bytes, decoded once; none for other bytes.
std::optional<QString> Utf16TextOf(QByteArrayView bytes);

// Whether a text is plain: every surrogate paired, no control character but tab, CR and LF, no
// U+FFFE or U+FFFF.
bool IsPlainText(QStringView text);

// Decodes a whole repository file the way the phone reads it; bytes after the last field are
// ignored. A damaged file throws an Error "Файл репозитория повреждён: смещение N: ожидалось
// <what>." with N the offset where reading failed. Counts are checked against the bytes left
// before anything is allocated for them.
AnyRepositoryFile ReadAnyRepositoryFile(QByteArrayView bytes);

} // namespace zentri
