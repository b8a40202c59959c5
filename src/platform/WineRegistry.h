// The keys and values of a Wine registry file (system.reg), read leniently: a damaged line costs its own key or value.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zentri {

// The value types of the registry that the program tells apart.
enum RegistryValueType : std::uint32_t
{
    RegNone = 0,
    RegString = 1,
    RegExpandString = 2,
    RegBinary = 3,
    RegDword = 4,
    RegMultiString = 7,
};

// One value as Windows stores it: strings are UTF-16LE with their terminating NUL.
struct RegistryValue
{
    std::uint32_t type = RegNone;
    QByteArray data;
};

// A registry file read into a tree of keys. Key paths are relative to the file's root (for
// system.reg, HKEY_LOCAL_MACHINE) with "\" between the names; key and value names compare
// case-insensitively, and names are listed in Wine's order: sorted case-insensitively, so the
// unnamed default value comes first.
class WineRegistry
{
public:
    WineRegistry();

    // Stops at the first line when it is not "WINE REGISTRY Version 2". A line that does not
    // parse is skipped; a damaged key line drops the values below it up to the next key.
    // With subtrees given (key paths such as "Software\Nokia"), only the keys at or below one of
    // them are kept, with their values, and the rest of the file is passed over unparsed: a
    // reader that needs a few keys of a file of several MiB does not pay for all of it. Keys
    // above the subtrees then exist only as the parents of the keys kept.
    static WineRegistry Read(QIODevice& device, const QStringList& subtrees = {});
    // A missing file, a folder, a FIFO, a device, an unreadable file or one larger than 32 MiB
    // reads as an empty registry.
    static WineRegistry ReadFile(const QString& path, const QStringList& subtrees = {});

    // Whether the file was written for a 64-bit prefix ("#arch=win64" before the first key).
    bool Is64Bit() const { return m_win64; }

    // A key exists when the file holds it or any key below it.
    bool HasKey(const QString& keyPath) const;
    QStringList SubkeyNames(const QString& keyPath) const;
    QStringList ValueNames(const QString& keyPath) const;
    std::optional<RegistryValue> Value(const QString& keyPath, const QString& valueName) const;

private:
    // Keys and values live in flat lists, found through two hashes for the whole file: a small
    // key costs no table of its own, and a very deep tree is never torn down recursively.
    struct Key
    {
        QString name;
        std::vector<qsizetype> subkeys;
        std::vector<qsizetype> values;
    };
    struct NamedValue
    {
        QString name;
        RegistryValue value;
    };
    using ChildName = std::pair<qsizetype, QString>; // parent key, folded name

    const Key* Find(const QString& keyPath) const;
    // The key at the path given as names, created with its parents; its index in m_keys.
    qsizetype AddKey(const QStringList& names);
    void SetValue(qsizetype key, const QString& name, RegistryValue value);

    std::vector<Key> m_keys;
    std::vector<NamedValue> m_values;
    QHash<ChildName, qsizetype> m_subkeyIndex;
    QHash<ChildName, qsizetype> m_valueIndex;
    bool m_win64 = false;
};

} // namespace zentri
