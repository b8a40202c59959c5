// How large the files of a plugin package may be: the open refuses a package past these limits,
// and the save refuses to write one.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace zentri {

// Far above any descriptor or repository file the editor writes (1000 entries with 45 choices
// each take about 5 MiB), for one file and for all the files of a package together: a small
// package must not fill the disk, or the memory the repository file is read into.
inline constexpr std::uint64_t kMaxPluginFileSize = 256u * 1024 * 1024;
inline constexpr std::uint64_t kMaxPackageSize = 256u * 1024 * 1024;

// One file a save is about to pack, by its entry name and its size in bytes.
struct PackageFileSize
{
    QString name;
    std::uint64_t size = 0;
};

// Why a package of these files would be refused by the open, in the open's own terms ("файл «name»
// в нём занимал бы N байт", "его файлы вместе занимали бы N байт") with the limit; empty when it fits.
QString OversizeReason(const QList<PackageFileSize>& files);

} // namespace zentri
