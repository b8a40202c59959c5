// The 32-bit view of HKEY_LOCAL_MACHINE through a Wine prefix's system.reg.
#include "RegistryView.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace zentri {

QString WineMachineView::Redirected(const QString& keyPath) const
{
    if (!m_registry.Is64Bit())
        return keyPath;
    QStringList names = keyPath.split(u'\\', Qt::SkipEmptyParts);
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
    if (value.type != RegString && value.type != RegExpandString)
        return std::nullopt;
    QString text;
    text.reserve(value.data.size() / 2);
    for (qsizetype i = 0; i + 1 < value.data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(value.data[i]) |
                                                static_cast<unsigned char>(value.data[i + 1]) << 8);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace zentri
