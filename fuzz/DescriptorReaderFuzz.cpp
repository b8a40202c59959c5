// Feeds arbitrary bytes to the UTF-16 line reader behind the descriptor: whatever the bytes, the
// lines hold no line break and no NUL, and the first three lines are the same however many are read.
#include "package/Utf16TextFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList all = zentri::Utf16TextLines(bytes);
    const QStringList descriptor = zentri::Utf16TextLines(bytes, 3);
    if (descriptor != all.mid(0, 3))
        __builtin_trap();
    for (const QString& line : all)
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QChar(0)))
            __builtin_trap();
    return 0;
}
