// The key tree of a Wine registry file and its case-insensitive lookups in Wine's order.
#include "WineRegistry.h"

#include <algorithm>

namespace zentri {
namespace {

// Names compare code unit by code unit in upper case, as Wine compares them.
QString Folded(const QString& name)
{
    // Each code unit is mapped to exactly one upper-case code unit, so the string sized up front
    // is filled completely.
    QString folded(name.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (const QChar c : name)
        *out++ = QChar(static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(c.unicode()))));
    return folded;
}

// Wine's order: folded names by code unit, a name that begins another first, so the unnamed
// default value always leads.
template <typename Entry>
QStringList NamesInWineOrder(const std::vector<qsizetype>& indexes, const std::vector<Entry>& entries)
{
    // The folded name is only the sort key. The spelling as stored is what gets returned.
    std::vector<std::pair<QString, QString>> names; // folded, as spelled
    names.reserve(indexes.size());
    for (const qsizetype index : indexes) {
        const QString& name = entries[static_cast<size_t>(index)].name;
        names.emplace_back(Folded(name), name);
    }
    // Plain code-unit comparison puts a prefix first: "" before "AB" before "ABC" before "AC". No
    // two entries of one key fold alike, since AddKey and SetValue index them by folded name, so
    // the non-stable sort still gives one order.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.utf16(), a.first.utf16() + a.first.size(), b.first.utf16(),
                                            b.first.utf16() + b.first.size());
    });
    QStringList sorted;
    sorted.reserve(static_cast<qsizetype>(names.size()));
    for (auto& name : names)
        sorted.append(std::move(name.second));
    return sorted;
}

} // namespace

// Index 0 is the root key. AddKey and Find start every path from it, and an empty path names it.
WineRegistry::WineRegistry() : m_keys(1) {}

// Walks the names from the root and reuses a child whose folded name matches. For example,
// "SOFTWARE" after "Software" reuses the existing key, keeping its first spelling. Each missing
// name is created. An empty list gives the root.
qsizetype WineRegistry::AddKey(const QStringList& names)
{
    qsizetype key = 0;
    for (const QString& name : names) {
        ChildName child{key, Folded(name)};
        if (const auto found = m_subkeyIndex.constFind(child); found != m_subkeyIndex.cend()) {
            key = *found;
            continue;
        }
        // Keys are referred to by index, not by pointer, because push_back may move m_keys.
        const auto added = static_cast<qsizetype>(m_keys.size());
        m_keys.push_back({name, {}, {}});
        m_keys[static_cast<size_t>(key)].subkeys.push_back(added);
        m_subkeyIndex.insert(std::move(child), added);
        key = added;
    }
    return key;
}

void WineRegistry::SetValue(qsizetype key, const QString& name, RegistryValue value)
{
    // A value set again keeps the spelling of its name from the first time.
    ChildName child{key, Folded(name)};
    // Only the data is replaced. The value keeps its place in the key's list.
    if (const auto found = m_valueIndex.constFind(child); found != m_valueIndex.cend()) {
        m_values[static_cast<size_t>(*found)].value = std::move(value);
        return;
    }
    const auto added = static_cast<qsizetype>(m_values.size());
    m_values.push_back({name, std::move(value)});
    m_keys[static_cast<size_t>(key)].values.push_back(added);
    m_valueIndex.insert(std::move(child), added);
}

// The pointer returned points into m_keys, so it is only good until the next AddKey. A path of
// only "\" gives the root.
const WineRegistry::Key* WineRegistry::Find(const QString& keyPath) const
{
    qsizetype key = 0;
    for (const QString& name : keyPath.split(u'\\', Qt::SkipEmptyParts)) {
        const auto found = m_subkeyIndex.constFind({key, Folded(name)});
        if (found == m_subkeyIndex.cend())
            return nullptr;
        key = *found;
    }
    return &m_keys[static_cast<size_t>(key)];
}

bool WineRegistry::HasKey(const QString& keyPath) const
{
    return Find(keyPath) != nullptr;
}

QStringList WineRegistry::SubkeyNames(const QString& keyPath) const
{
    const Key* key = Find(keyPath);
    // A missing key gives an empty list, the same as a key without subkeys.
    return key ? NamesInWineOrder(key->subkeys, m_keys) : QStringList();
}

QStringList WineRegistry::ValueNames(const QString& keyPath) const
{
    const Key* key = Find(keyPath);
    return key ? NamesInWineOrder(key->values, m_values) : QStringList();
}

std::optional<RegistryValue> WineRegistry::Value(const QString& keyPath, const QString& valueName) const
{
    const Key* key = Find(keyPath);
    if (!key)
        return std::nullopt;
    // The pointer difference recovers the key's index, which m_valueIndex is keyed by.
    const auto index = static_cast<qsizetype>(key - m_keys.data());
    const auto found = m_valueIndex.constFind({index, Folded(valueName)});
    if (found == m_valueIndex.cend())
        return std::nullopt;
    return m_values[static_cast<size_t>(*found)].value;
}

} // namespace zentri
