// Packs and extracts a 256 MiB file with the archive component, with zip -0, unzip and Python's
// zipfile, and a plain copy loop with CRC-32 as the floor of the data path; prints each
// throughput, its ratio to the floor (with the flush to the device for our packing, which
// flushes every commit; without it for the rest), and the component's peak memory.
#include "archive/ZipArchive.h"
#include "base/SilentPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

constexpr qint64 kFileSize = 256LL * 1024 * 1024;
constexpr qint64 kBlock = 1024 * 1024;
constexpr int kRuns = 3;

class QuietPrompts : public SilentPrompts
{
public:
    FileFailureAnswer AskFileFailure(const QString& text) override
    {
        std::fprintf(stderr, "file failure: %s\n", qPrintable(text));
        return FileFailureAnswer::Abort;
    }
};

long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The best time of a few runs in seconds; a run that returns false counts as failed.
double Best(const std::function<bool()>& run)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

bool MakeSource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(kBlock, Qt::Uninitialized);
    std::uint32_t x = 2463534242u;
    for (qint64 done = 0; done < kFileSize; done += kBlock) {
        for (qsizetype i = 0; i < block.size(); i += 4) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            std::memcpy(block.data() + i, &x, 4);
        }
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// The floor: read and write 1 MiB blocks with CRC-32 on the way, and when asked flush to the
// device at the end, as a commit does.
bool CopyWithCrc(const QString& from, const QString& to, bool flush)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    QByteArray block(kBlock, Qt::Uninitialized);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const qint64 n = in.read(block.data(), kBlock);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(block.constData()), static_cast<z_size_t>(n));
        if (out.write(block.constData(), n) != n)
            return false;
    }
    if (flush)
        ::fsync(out.handle());
    return crc != 1; // keep the CRC from being optimised away
}

bool RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void Report(const char* what, double seconds, double floorSeconds)
{
    if (seconds < 0) {
        std::printf("%-34s not available\n", what);
        return;
    }
    const double mibPerSecond = static_cast<double>(kFileSize) / seconds / (1024.0 * 1024.0);
    std::printf("%-34s %8.1f MiB/s  %5.2fx floor\n", what, mibPerSecond, floorSeconds / seconds);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source.bin"_s);
    const QString package = dir.filePath(u"package.zrk"_s);
    const QString toolPackage = dir.filePath(u"tool.zip"_s);
    const QString out = dir.filePath(u"out"_s);
    if (!dir.isValid() || !MakeSource(source)) {
        std::fprintf(stderr, "cannot write the source file\n");
        return 1;
    }
    QuietPrompts prompts;

    const double floor = Best([&] { return CopyWithCrc(source, dir.filePath(u"copy.bin"_s), false); });
    const double flushedFloor = Best([&] { return CopyWithCrc(source, dir.filePath(u"copy.bin"_s), true); });
    QFile::remove(dir.filePath(u"copy.bin"_s));

    const double pack = Best([&] {
        ZipArchive archive(prompts);
        archive.FileName = package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(source, kAnyFileAttr, QString());
        archive.CloseArchive();
        return QFileInfo(package).size() > kFileSize;
    });
    const long packMemory = PeakMemoryKiB();

    const double zip = Best([&] {
        QFile::remove(toolPackage);
        return RunTool(u"zip"_s, {u"-0"_s, u"-j"_s, u"-q"_s, u"-X"_s, toolPackage, source});
    });

    const auto freshOut = [&] {
        QDir(out).removeRecursively();
        return QDir().mkpath(out);
    };
    const auto extracted = [&] { return QFileInfo(out + u"/source.bin"_s).size() == kFileSize; };
    const double extract = Best([&] {
        if (!freshOut())
            return false;
        try {
            ZipArchive archive(prompts);
            archive.FileName = package;
            archive.OpenArchive();
            archive.BaseDir = out;
            archive.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
            archive.CloseArchive();
        } catch (const Error& e) {
            std::fprintf(stderr, "extraction: %s\n", qPrintable(e.Message()));
            return false;
        }
        return extracted();
    });
    const long extractMemory = PeakMemoryKiB();
    const double unzip = Best([&] {
        return freshOut() && RunTool(u"unzip"_s, {u"-q"_s, u"-o"_s, package, u"-d"_s, out}) && extracted();
    });
    const double python = Best([&] {
        return freshOut() &&
               RunTool(u"python3"_s,
                       {u"-c"_s, u"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])"_s,
                        package, out}) &&
               extracted();
    });

    std::printf("archive: one file of %lld MiB, stored; best of %d runs\n", kFileSize / (1024 * 1024), kRuns);
    Report("floor: 1 MiB copy + CRC-32", floor, floor);
    Report("floor: the same + fsync", flushedFloor, flushedFloor);
    Report("pack: ZipArchive (fsync, its floor)", pack, flushedFloor);
    Report("pack: zip -0 (no fsync)", zip, floor);
    Report("extract: ZipArchive", extract, floor);
    Report("extract: unzip", unzip, floor);
    Report("extract: python3 zipfile", python, floor);
    std::printf("peak memory of this process: %ld KiB after packing, %ld KiB after extracting\n", packMemory,
                extractMemory);
    return 0;
}
