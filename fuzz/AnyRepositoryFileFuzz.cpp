// Feeds arbitrary bytes to the reader of repository files of any version and prints what it
// reads: it must end in text or an Error, never a crash, a hang or an allocation the bytes do
// not justify.
#include "base/Error.h"
#include "repository/AnyRepositoryFile.h"
#include "repository/RepositoryText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const zentri::AnyRepositoryFile file = zentri::ReadAnyRepositoryFile(
            QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        const QString text = zentri::RepositoryText(file);
        if (!text.startsWith(QStringLiteral("cenrep\nversion 1\n")))
            __builtin_trap();
    } catch (const zentri::Error&) {
    }
    return 0;
}
