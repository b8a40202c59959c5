// HKEY_LOCAL_MACHINE as the program reads it for SDK discovery, and its view through a Wine prefix.
#pragma once

#include "WineRegistry.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zentri {

// Read-only access to HKEY_LOCAL_MACHINE. Key paths are written as the program writes them
// ("SOFTWARE\Nokia\"), separated by "\", compared case-insensitively.
class RegistryView
{
public:
    virtual ~RegistryView() = default;

    virtual bool HasKey(const QString& keyPath) const = 0;
    // Names in the order the registry lists them.
    virtual QStringList SubkeyNames(const QString& keyPath) const = 0;
    virtual QStringList ValueNames(const QString& keyPath) const = 0;
    virtual std::optional<RegistryValue> Value(const QString& keyPath, const QString& valueName) const = 0;
};

// HKEY_LOCAL_MACHINE as a 32-bit program under Wine sees it: in a 64-bit prefix the keys under
// "Software\" are read from "Software\Wow6432Node\", in a 32-bit prefix from where they are.
class WineMachineView final : public RegistryView
{
public:
    explicit WineMachineView(WineRegistry registry) : m_registry(std::move(registry)) {}

    bool HasKey(const QString& keyPath) const override;
    QStringList SubkeyNames(const QString& keyPath) const override;
    QStringList ValueNames(const QString& keyPath) const override;
    std::optional<RegistryValue> Value(const QString& keyPath, const QString& valueName) const override;

private:
    QString Redirected(const QString& keyPath) const;

    WineRegistry m_registry;
};

// The text of a string value (plain or expandable, taken as stored) up to its first NUL;
// nothing for a value of any other type.
std::optional<QString> RegistryString(const RegistryValue& value);

} // namespace zentri
