// Feeds arbitrary bytes to the compiler of text repository sources as a source of every format
// version: it must end in a file or an Error, never a crash or a hang. A file it makes must come
// back whole through its dump: the dump compiles to the same bytes for the same version and UID,
// and the dump of those is the same text.
#include "base/Error.h"
#include "repository/RepositoryText.h"
#include "repository/RepositoryTextParser.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kRepositoryUid = 0x101F8766;

void CheckRoundTrip(QByteArrayView source, std::uint8_t version)
{
    QByteArray file;
    try {
        file = zentri::CompileRepositorySource(source, kRepositoryUid, version, QStringLiteral("fuzz.txt"));
    } catch (const zentri::Error&) {
        return;
    }
    // Whatever the compiler makes, the dump reads, and its text compiles again to the same file.
    try {
        const QString text = zentri::DumpRepositoryBytes(file, QStringLiteral("fuzz.cre"));
        const QByteArray again =
            zentri::CompileRepositorySource(text.toUtf8(), kRepositoryUid, version, QStringLiteral("dump.txt"));
        if (again != file)
            __builtin_trap();
        if (zentri::DumpRepositoryBytes(again, QStringLiteral("again.cre")) != text)
            __builtin_trap();
    } catch (const zentri::Error&) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView source(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (std::uint8_t version = 0; version <= 3; ++version)
        CheckRoundTrip(source, version);
    return 0;
}
