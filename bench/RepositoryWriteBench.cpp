// Writes the repository file of a plugin of 1000 entries with 45 choices each, the most the
// format allows per entry, and prints the time and the throughput of the best of several runs,
// with the floor of writing the same bytes with a flush to the device and a rename; then the
// middle run of each, which a lucky flush of one floor run does not move; and the middle time of
// making the file's bytes in memory alone.
#include "Floor.h"
#include "LargePlugin.h"
#include "platform/WholeFile.h"
#include "repository/RepositoryFileWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zentri;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QList<TweakEntry> entries = bench::LargePlugin();

    QTemporaryDir dir;
    const QString path = dir.filePath(u"fac12345.cre"_s);
    WriteWholeFile(path, RepositoryFileBytes(u"12345"_s, entries));
    const QByteArray written = ReadWholeFile(path);
    const int runs = 10;
    qint64 best = std::numeric_limits<qint64>::max();
    qint64 floor = std::numeric_limits<qint64>::max();
    std::vector<qint64> times;
    std::vector<qint64> floors;
    // The two take turns, so a noisy moment of the machine falls on both alike.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        WriteWholeFile(path, RepositoryFileBytes(u"12345"_s, entries));
        times.push_back(timer.nsecsElapsed());
        best = std::min(best, times.back());
        const qint64 floorRun = bench::FloorNs(dir.filePath(u"floor.cre"_s), written);
        if (floorRun < 0) {
            std::fprintf(stderr, "cannot write the floor's file\n");
            return 1;
        }
        floor = std::min(floor, floorRun);
        floors.push_back(floorRun);
    }
    const qint64 bytes = QFile(path).size();
    const double seconds = static_cast<double>(best) / 1e9;
    std::printf("repository file: 1000 entries x 45 choices, %lld bytes\n", static_cast<long long>(bytes));
    std::printf("write (best of %d): %.2f ms, %.1f MiB/s\n", runs, seconds * 1e3,
                static_cast<double>(bytes) / seconds / (1024.0 * 1024.0));
    bench::PrintFloor(best, floor);
    const auto median = [](std::vector<qint64>& samples) {
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        return samples[samples.size() / 2];
    };
    const qint64 middle = median(times);
    std::printf("write (median of %d): %.2f ms, ", runs, static_cast<double>(middle) / 1e6);
    bench::PrintFloor(middle, median(floors));
    // The bytes alone, without the disk: what the writer's own work costs, which the flush of
    // the write above can hide.
    std::vector<qint64> builds;
    qsizetype built = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        built += RepositoryFileBytes(u"12345"_s, entries).size();
        builds.push_back(timer.nsecsElapsed());
    }
    if (built != runs * written.size())
        return 1;
    std::printf("bytes in memory (median of %d): %.2f ms\n", runs, static_cast<double>(median(builds)) / 1e6);
    return 0;
}
