// Feeds arbitrary bytes to the Wine registry file reader and SDK discovery over it: they must end
// in keys and values (or an Error), never a crash, a hang or an allocation the bytes do not justify.
#include "base/Error.h"
#include "platform/RegistryView.h"
#include "platform/SdkDiscovery.h"
#include "platform/WineRegistry.h"

#include <QBuffer>
#include <cstdint>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    zentri::WineRegistry registry = zentri::WineRegistry::Read(buffer);

    // Every key and value the listings name must be found again by its name.
    QStringList keys{QString()};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        if (!registry.HasKey(key))
            __builtin_trap();
        for (const QString& value : registry.ValueNames(key))
            if (!registry.Value(key, value))
                __builtin_trap();
        for (const QString& subkey : registry.SubkeyNames(key))
            keys.append(key.isEmpty() ? subkey : key + u'\\' + subkey);
    }

    try {
        QStringList sdkList;
        zentri::DiscoverSdks(zentri::WineMachineView(std::move(registry)), u"/nonexistent-wine-prefix"_s, sdkList);
        for (const QString& item : sdkList)
            if (!item.endsWith(u'/'))
                __builtin_trap();
    } catch (const zentri::Error&) {
    }
    return 0;
}
