// SDK discovery: the SDK entries under SOFTWARE\Nokia and the install locations of their product codes.
#include "SdkDiscovery.h"

#include "RegistryView.h"
#include "base/Error.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

const QString NokiaKey = u"SOFTWARE\\Nokia\\"_s;
const QString UninstallKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"_s;
const QString InstallLocation = u"InstallLocation"_s;

// The entry of folder that is called name, compared case-insensitively; an exact match wins.
QString SpelledOnDisk(const QString& folder, const QString& name)
{
    if (name == u"."_s || name == u".."_s || QFileInfo::exists(folder + u'/' + name))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

// The product's install location as an item of the SDK list, or nothing when it has none.
std::optional<QString> InstallFolder(const RegistryView& registry, const QString& winePrefix, const QString& product)
{
    const QString key = UninstallKey + product;
    if (!registry.HasKey(key) || registry.ValueNames(key).isEmpty())
        return std::nullopt;
    const std::optional<RegistryValue> value = registry.Value(key, InstallLocation);
    if (!value)
        return std::nullopt;
    const std::optional<QString> location = RegistryString(*value);
    if (!location)
        throw Error(u"Invalid data type for '%1'"_s.arg(InstallLocation));
    if (location->isEmpty())
        return std::nullopt;
    return PrefixPath(winePrefix, *location);
}

} // namespace

QString WinePrefixFolder()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (!prefix.isEmpty())
        return prefix;
    // Wine's own default; without a home there is no prefix to read, not one at the root.
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(home) ? home + u"/.wine"_s : QString();
}

QString PrefixPath(const QString& winePrefix, const QString& windowsPath)
{
    QString path = windowsPath;
    path.replace(u'\\', u'/');
    const bool drive = path.size() >= 2 && path[1] == u':' && path[0].unicode() < 0x80 && path[0].isLetter();
    if (!drive)
        return path.endsWith(u'/') ? path : path + u'/';

    QString folder = QDir(winePrefix).filePath(u"dosdevices/"_s + path[0].toLower() + u':');
    bool matching = true;
    for (const QString& name : path.sliced(2).split(u'/', Qt::SkipEmptyParts)) {
        QString onDisk = matching ? SpelledOnDisk(folder, name) : QString();
        if (onDisk.isEmpty()) {
            matching = false;
            onDisk = name;
        }
        folder += u'/' + onDisk;
    }
    return folder + u'/';
}

void DiscoverSdks(const RegistryView& registry, const QString& winePrefix, QStringList& sdkList)
{
    if (!registry.HasKey(NokiaKey))
        return;
    for (const QString& entry : registry.SubkeyNames(NokiaKey)) {
        // The value listed first is passed over, as the SDK list has always been filled: an
        // entry's one product code yields nothing when it is the entry's only value.
        const QStringList products = registry.ValueNames(NokiaKey + entry).mid(1);
        for (const QString& product : products) {
            if (!product.startsWith(u'{'))
                continue;
            if (const std::optional<QString> folder = InstallFolder(registry, winePrefix, product))
                sdkList.append(*folder);
        }
    }
}

void DiscoverSdks(const QString& winePrefix, QStringList& sdkList)
{
    if (winePrefix.isEmpty())
        return;
    // Only the keys discovery reads, as a 32-bit program sees them in either kind of prefix: the
    // rest of a system.reg of several MiB would hold start-up for nothing.
    const QStringList subtrees{NokiaKey, UninstallKey, u"SOFTWARE\\Wow6432Node\\Nokia\\"_s,
                               u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"_s};
    const QString systemReg = QDir(winePrefix).filePath(u"system.reg"_s);
    DiscoverSdks(WineMachineView(WineRegistry::ReadFile(systemReg, subtrees)), winePrefix, sdkList);
}

} // namespace zentri
