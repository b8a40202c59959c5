// Feeds arbitrary bytes to the repository file decoder: it must end in entries or an Error,
// never a crash, a hang or an allocation the bytes do not justify.
#include "base/Error.h"
#include "repository/RepositoryFileReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto decoded = zentri::DecodeRepositoryFile(
            QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QStringLiteral("fuzz"));
        for (const zentri::TweakEntry& entry : decoded.entries)
            if (entry.iChoices.size() > 45)
                __builtin_trap();
    } catch (const zentri::Error&) {
    }
    return 0;
}
