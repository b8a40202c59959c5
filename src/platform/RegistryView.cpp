// The 32-bit view of HKEY_LOCAL_MACHINE through a Wine prefix's system.reg.
#include "RegistryView.h"

#include "base/Utf16Le.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace zentri {

// In a 32-bit prefix the path is used as given. Otherwise it is split at "\" with empty names
// dropped, so "SOFTWARE\Nokia\" becomes "SOFTWARE\Wow6432Node\Nokia". That loses the trailing "\",
// which WineRegistry::Find skips anyway.
QString WineMachineView::Redirected(const QString& keyPath) const
{
    if (!m_registry.Is64Bit())
        return keyPath;
    QStringList names = keyPath.split(u'\\', Qt::SkipEmptyParts);
    // Only a path whose first name is "Software", in any case, is redirected. Any other path, and
    // an empty one, is returned as given.
    if (names.isEmpty() || names.front().compare(u"Software"_s, Qt::CaseInsensitive) != 0)
        return keyPath;
    names.insert(1, u"Wow6432Node"_s);
    return names.join(u'\\');
}

bool WineMachineView::HasKey(const QString& keyPath) const
{
    return m_registry.HasKey(Redirected(keyPath));
}

QStringList WineMachineView::SubkeyNames(const QString& keyPath) const
{
    return m_registry.SubkeyNames(Redirected(keyPath));
}

QStringList WineMachineView::ValueNames(const QString& keyPath) const
{
    return m_registry.ValueNames(Redirected(keyPath));
}

std::optional<RegistryValue> WineMachineView::Value(const QString& keyPath, const QString& valueName) const
{
    return m_registry.Value(Redirected(keyPath), valueName);
}

std::optional<QString> RegistryString(const RegistryValue& value)
{
    // Returning nothing here, rather than empty text, lets InstallFolder tell a value of the wrong
    // type from an empty location.
    if (value.type != RegString && value.type != RegExpandString)
        return std::nullopt;
    // The stored text ends at its first NUL, where there is one.
    QString text = Utf16LeText(value.data);
    if (const qsizetype end = text.indexOf(QChar(u'\0')); end >= 0)
        text.truncate(end);
    return text;
}

} // namespace zentri
