// Packs and extracts a 256 MiB file with the archive component, with zip -0, unzip and Python's
// zipfile. The floors are measured first, right after the source is written and before anything
// they are held against: a plain copy loop with CRC-32 (with the flush to the device for our
// packing, which flushes every commit; without it for the rest). Prints each throughput, best and
// median, time ÷ floor in one direction for every figure, and the component's peak memory.
#include "Floor.h"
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

// The times of a few runs; none when a run returns false (it failed).
bench::Samples Runs(const std::function<bool()>& run)
{
    bench::Samples samples;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return {};
        samples.Add(timer.nsecsElapsed());
    }
    return samples;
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
    // On the device before the floors are measured, so its write-back does not slow them down.
    return file.flush() && ::fsync(file.handle()) == 0;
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

// Throughput of the best and the median run, and time ÷ floor for each (best against best,
// median against median).
void Report(const char* what, const bench::Samples& runs, const bench::Samples& floor)
{
    if (runs.IsEmpty() || floor.IsEmpty()) {
        std::printf("%-36s not available\n", what);
        return;
    }
    const auto mibPerSecond = [](qint64 ns) {
        return static_cast<double>(kFileSize) / (static_cast<double>(ns) / 1e9) / (1024.0 * 1024.0);
    };
    std::printf("%-36s best %7.1f MiB/s, median %7.1f MiB/s | time/floor best %5.2fx, median %5.2fx\n", what,
                mibPerSecond(runs.Best()), mibPerSecond(runs.Median()),
                static_cast<double>(runs.Best()) / static_cast<double>(floor.Best()),
                static_cast<double>(runs.Median()) / static_cast<double>(floor.Median()));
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

    // The floors first, right after the source, so nothing measured below shares their conditions.
    const bench::Samples floor = Runs([&] { return CopyWithCrc(source, dir.filePath(u"copy.bin"_s), false); });
    const bench::Samples flushedFloor = Runs([&] { return CopyWithCrc(source, dir.filePath(u"copy.bin"_s), true); });
    QFile::remove(dir.filePath(u"copy.bin"_s));

    const bench::Samples pack = Runs([&] {
        ZipArchive archive(prompts);
        archive.FileName = package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(source, kAnyFileAttr, QString());
        archive.CloseArchive();
        return QFileInfo(package).size() > kFileSize;
    });
    const long packMemory = PeakMemoryKiB();

    const bench::Samples zip = Runs([&] {
        QFile::remove(toolPackage);
        return RunTool(u"zip"_s, {u"-0"_s, u"-j"_s, u"-q"_s, u"-X"_s, toolPackage, source});
    });

    const auto freshOut = [&] {
        QDir(out).removeRecursively();
        return QDir().mkpath(out);
    };
    const auto extracted = [&] { return QFileInfo(out + u"/source.bin"_s).size() == kFileSize; };
    const bench::Samples extract = Runs([&] {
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
    const bench::Samples unzip = Runs([&] {
        return freshOut() && RunTool(u"unzip"_s, {u"-q"_s, u"-o"_s, package, u"-d"_s, out}) && extracted();
    });
    const bench::Samples python = Runs([&] {
        return freshOut() &&
               RunTool(u"python3"_s,
                       {u"-c"_s, u"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])"_s,
                        package, out}) &&
               extracted();
    });

    std::printf("archive: one file of %lld MiB, stored; best and median of %d runs; no goal is set\n",
                kFileSize / (1024 * 1024), kRuns);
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
