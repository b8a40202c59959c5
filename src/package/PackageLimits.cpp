// The size a save's package may reach, told in the open's terms.
#include "PackageLimits.h"

#include "base/ElidedText.h"

using namespace Qt::StringLiterals;

namespace zentri {

QString OversizeReason(const QList<PackageFileSize>& files)
{
    std::uint64_t total = 0;
    for (const PackageFileSize& file : files) {
        // The first file over the one-file limit ends the check at once with its own message, so a
        // single 300 MiB file is named alone and no total is reported.
        if (file.size > kMaxPluginFileSize)
            return u"файл «%1» в нём занимал бы %2 байт, а редактор открывает файлы не больше %3 байт"_s.arg(
                ElidedText(file.name), QString::number(file.size), QString::number(kMaxPluginFileSize));
        total += file.size;
    }
    // Files that each fit can still be refused together: two files of 200 MiB each pass the loop
    // but add up to 400 MiB, past the 256 MiB package limit.
    if (total > kMaxPackageSize)
        return u"его файлы вместе занимали бы %1 байт, а редактор открывает пакеты не больше %2 байт"_s.arg(
            QString::number(total), QString::number(kMaxPackageSize));
    return QString();
}

} // namespace zentri
