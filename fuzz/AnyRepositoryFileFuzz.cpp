// Feeds arbitrary bytes to the reader of repository files of any version and prints what it
// reads: it must end in text or an Error, never a crash, a hang or an allocation the bytes do
// not justify; the dump, which reads the file where it stands, must say the same or fail alike.
#include "base/Error.h"
#include "repository/AnyRepositoryFile.h"
#include "repository/RepositoryText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString text;
    try {
        text = zentri::RepositoryText(zentri::ReadAnyRepositoryFile(bytes));
        if (!text.startsWith(QStringLiteral("cenrep\nversion 1\n")))
            __builtin_trap();
    } catch (const zentri::Error&) {
    }
    QString dumped;
    try {
        dumped = zentri::DumpRepositoryBytes(bytes, QStringLiteral("fuzz.cre"));
    } catch (const zentri::Error&) {
    }
    if (dumped != text)
        __builtin_trap();
    return 0;
}
