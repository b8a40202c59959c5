// A binary repository file of any version decoded into its model, the model seen as a file read
// where it stands, and the judgement of which string values are UTF-16 text.
#include "AnyRepositoryFile.h"

#include "AnyRepositoryFileView.h"
#include "base/Utf16Le.h"

#include <algorithm>
#include <optional>

namespace zentri {
namespace {

// Whether the code units are plain text (see IsPlainText); unitAt(i) gives the i-th of them.
template <typename UnitAt> bool IsPlainUnits(qsizetype size, UnitAt unitAt)
{
    // Units from 0x20 up to 0xD7FF are taken at once; only control units, surrogates and units
    // from 0xE000 up go through the checks below.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = unitAt(i);
        if (c >= 0x20 && c < 0xD800) [[likely]]
            continue;
        // A high surrogate directly followed by a low one is one character beyond the BMP, so both
        // units are passed; for example D83D then DE00 passes, while DE00 alone fails below.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(unitAt(i + 1))) {
            ++i;
            continue;
        }
        // A lone surrogate and the noncharacters U+FFFE and U+FFFF are not text. Any other unit
        // from 0xE000 up, up to U+FFFD, passes.
        if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            return false;
        if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    }
    return true;
}

// A byte of printable ASCII, a tab or a line end.
bool IsAsciiTextByte(std::uint8_t c)
{
    return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\r' || c == '\n';
}

// Consecutive policies mostly hold the same packages: such ones share one copy.
template <typename Views> QList<AccessPolicy> PoliciesOf(const Views& views)
{
    // Qt's implicit sharing makes returning *same a shared copy rather than a new buffer. Equal
    // bytes therefore take no extra memory.
    const auto copy = [](QByteArrayView bytes, const QByteArray* same) {
        return same && *same == bytes ? *same : bytes.toByteArray();
    };
    QList<AccessPolicy> policies;
    policies.reserve(static_cast<qsizetype>(views.size()));
    for (const AccessPolicyView& view : views) {
        // The previous policy is read before the append, and it is only used while the new policy
        // is being built.
        const AccessPolicy* previous = policies.isEmpty() ? nullptr : &policies.constLast();
        AccessPolicy policy{view.iLowKey, view.iHighKey, view.iKeyMask,
                            copy(view.iReadPolicy, previous ? &previous->iReadPolicy : nullptr),
                            copy(view.iWritePolicy, previous ? &previous->iWritePolicy : nullptr)};
        policies.append(std::move(policy));
    }
    return policies;
}

} // namespace

bool IsUtf16Text(QByteArrayView bytes)
{
    // UTF-16 has two bytes per unit, so a byte string of odd length is never taken as text.
    if (bytes.size() % 2 != 0)
        return false;
    // Bytes that all read as ASCII text, such as "AB" (41 42), are taken as 8-bit text rather than
    // as the unit U+4241. "A" in UTF-16 is 41 00, and its NUL byte keeps it out of this case.
    // Empty bytes are not all-ASCII here, and zero units count as plain, so they are UTF-16 text.
    const bool allAscii = !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return IsAsciiTextByte(static_cast<std::uint8_t>(c));
    });
    if (allAscii)
        return false;
    const auto* units = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Each unit is built little-endian, low byte first. For example, 41 00 gives 0x0041.
    return IsPlainUnits(bytes.size() / 2,
                        [units](qsizetype i) { return static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8); });
}

std::optional<QString> Utf16TextOf(QByteArrayView bytes)
{
    if (!IsUtf16Text(bytes))
        return std::nullopt;
    return Utf16LeText(bytes);
}

bool IsUtf16Text(QStringView units)
{
    // This is the same test on units already decoded. A unit counts as ASCII when both of its
    // bytes are ASCII text bytes; U+4241, for example, would have been stored as the bytes "AB".
    const bool allAscii = !units.isEmpty() && std::all_of(units.begin(), units.end(), [](QChar c) {
        return IsAsciiTextByte(static_cast<std::uint8_t>(c.unicode() & 0xFF)) &&
               IsAsciiTextByte(static_cast<std::uint8_t>(c.unicode() >> 8));
    });
    return !allAscii && IsPlainText(units);
}

bool IsPlainText(QStringView text)
{
    return IsPlainUnits(text.size(), [text](qsizetype i) { return text[i].unicode(); });
}

// The view only points into the bytes. Every list and policy is copied out here, so the model owns
// its data after the bytes are gone.
AnyRepositoryFile ReadAnyRepositoryFile(QByteArrayView bytes)
{
    const AnyRepositoryFileView view = ReadAnyRepositoryFileView(bytes);
    AnyRepositoryFile file;
    file.uids = view.uids;
    file.streamPosition = view.streamPosition;
    file.version = view.version;
    file.repositoryUid = view.repositoryUid;
    file.keyspaceType = view.keyspaceType;
    file.owner = view.owner;
    file.singlePolicies = PoliciesOf(view.singlePolicies);
    file.rangePolicies = PoliciesOf(view.rangePolicies);
    file.defaultReadPolicy = view.defaultReadPolicy.toByteArray();
    file.defaultWritePolicy = view.defaultWritePolicy.toByteArray();
    file.defaultPolicyHighKey = view.defaultPolicyHighKey;
    file.defaultPolicyKeyMask = view.defaultPolicyKeyMask;
    file.defaultMeta = view.defaultMeta;
    file.rangeMeta = QList<RangeMeta>(view.rangeMeta.cbegin(), view.rangeMeta.cend());
    file.timeStamp = view.timeStamp;
    file.settings.reserve(static_cast<qsizetype>(view.settings.size()));
    for (const SettingView& s : view.settings) {
        Setting setting{s.iKey, s.iMeta, {}};
        switch (s.kind) {
        case SettingView::Kind::Int: setting.iValue = s.Int(); break;
        case SettingView::Kind::Real: setting.iValue = s.Real(); break;
        case SettingView::Kind::String:
        case SettingView::Kind::Text:
        case SettingView::Kind::Bytes:
            // The view decides, for each of these three kinds, whether the value is stored as
            // UTF-16LE text or kept as raw bytes.
            if (s.IsText())
                setting.iValue = Utf16LeText(s.bytes);
            else
                setting.iValue = s.bytes.toByteArray();
            break;
        }
        file.settings.append(std::move(setting));
    }
    file.deletedSettings = QList<std::uint32_t>(view.deletedSettings.cbegin(), view.deletedSettings.cend());
    return file;
}

// The view points into the model's own byte arrays, and into the UTF-16 bytes this function
// appends to held for text settings. Both must outlive the view.
AnyRepositoryFileView ViewOfRepositoryFile(const AnyRepositoryFile& file, std::vector<QByteArray>& held)
{
    const auto policiesOf = [](const QList<AccessPolicy>& policies) {
        std::vector<AccessPolicyView> views;
        views.reserve(static_cast<std::size_t>(policies.size()));
        for (const AccessPolicy& p : policies)
            views.push_back({p.iLowKey, p.iHighKey, p.iKeyMask, p.iReadPolicy, p.iWritePolicy});
        return views;
    };
    AnyRepositoryFileView view;
    view.uids = file.uids;
    view.streamPosition = file.streamPosition;
    view.version = file.version;
    view.repositoryUid = file.repositoryUid;
    view.keyspaceType = file.keyspaceType;
    view.owner = file.owner;
    view.singlePolicies = RepositoryRecords<AccessPolicyView>(policiesOf(file.singlePolicies));
    // This is true only when low keys strictly increase; for example, lows 1, 3, 3 give false. An
    // empty list or a single policy counts as in order.
    view.singlePoliciesInKeyOrder =
        std::adjacent_find(file.singlePolicies.cbegin(), file.singlePolicies.cend(), [](const auto& a, const auto& b) {
            return a.iLowKey >= b.iLowKey;
        }) == file.singlePolicies.cend();
    view.rangePolicies = policiesOf(file.rangePolicies);
    view.defaultReadPolicy = file.defaultReadPolicy;
    view.defaultWritePolicy = file.defaultWritePolicy;
    view.defaultPolicyHighKey = file.defaultPolicyHighKey;
    view.defaultPolicyKeyMask = file.defaultPolicyKeyMask;
    view.defaultMeta = file.defaultMeta;
    view.rangeMeta.assign(file.rangeMeta.cbegin(), file.rangeMeta.cend());
    view.timeStamp = file.timeStamp;
    std::vector<SettingView> settings;
    settings.reserve(static_cast<std::size_t>(file.settings.size()));
    for (const Setting& setting : file.settings) {
        SettingView s;
        s.iKey = setting.iKey;
        s.iMeta = setting.iMeta;
        if (const auto* i = std::get_if<std::int32_t>(&setting.iValue)) {
            s.kind = SettingView::Kind::Int;
            // The signed value is kept as its bit pattern, so -1 becomes 0xFFFFFFFF.
            s.number = static_cast<std::uint32_t>(*i);
        } else if (const auto* r = std::get_if<double>(&setting.iValue)) {
            s.kind = SettingView::Kind::Real;
            // The double is stored as its IEEE bits, not converted to an integer.
            s.number = std::bit_cast<std::uint64_t>(*r);
        } else if (const auto* text = std::get_if<QString>(&setting.iValue)) {
            s.kind = SettingView::Kind::Text;
            // A text setting has no bytes in the model, so its UTF-16LE encoding is made here and
            // kept alive in held for the view to point at.
            s.bytes = held.emplace_back(Utf16LeBytes(*text));
        } else {
            s.kind = SettingView::Kind::Bytes;
            s.bytes = std::get<QByteArray>(setting.iValue);
        }
        settings.push_back(s);
    }
    view.settings = RepositoryRecords<SettingView>(std::move(settings));
    view.deletedSettings.assign(file.deletedSettings.cbegin(), file.deletedSettings.cend());
    return view;
}

} // namespace zentri
