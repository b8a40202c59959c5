// The floors the benchmarks are held against, measured in the same run as what they measure: the
// same bytes written to a new file, flushed to the device and renamed into place; the bytes of a
// file read with their CRC-32; and the times of several runs with their best, median and ratio.
#pragma once

#include "platform/TemporaryFile.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace zentri::bench {

// Writes the bytes as a new file beside path, flushes it to the device and renames it over
// path; false when any step fails.
inline bool WriteSyncRename(const QString& path, QByteArrayView bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".floor";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (!WriteAll(fd, bytes)) {
        ::close(fd);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced && ::rename(temporary.constData(), target.constData()) == 0;
}

// The time in nanoseconds of writing the bytes the given number of times, each as its own file
// by WriteSyncRename; -1 when a write fails.
inline qint64 FloorNs(const QString& path, QByteArrayView bytes, int times = 1)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i) {
        if (!WriteSyncRename(path + QString::number(i), bytes))
            return -1;
    }
    return timer.nsecsElapsed();
}

// The time in nanoseconds of reading the whole file in 1 MiB blocks, with the CRC-32 of its bytes
// when asked; -1 when it cannot be read. Reading what a command reads, and checking it as an
// archive's reader must, is the least any command that takes the file in can do.
inline qint64 ReadNs(const QString& path, bool withCrc)
{
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::vector<unsigned char> block(1 << 20);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0)
            break;
        if (withCrc)
            crc = crc32_z(crc, block.data(), static_cast<z_size_t>(n));
    }
    ::close(fd);
    const qint64 elapsed = timer.nsecsElapsed();
    return crc == 1 ? elapsed + 1 : elapsed; // the CRC is used, so it is never optimised away
}

// The time in nanoseconds of writing that many bytes into a new regular file through the
// system's cache (no flush to the device), as a command's standard output redirected to a file
// is written; -1 when the write fails.
inline qint64 WriteCachedNs(const QString& path, qint64 size)
{
    const QByteArray bytes(static_cast<qsizetype>(size), 'x');
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    const bool written = WriteAll(fd, bytes);
    return ::close(fd) == 0 && written ? timer.nsecsElapsed() : -1;
}

// "floor X ms, ratio Y": the floor and how many times of it the measured time is.
inline void PrintFloor(qint64 measuredNs, qint64 floorNs)
{
    std::printf("floor %.2f ms, ratio %.2f\n", static_cast<double>(floorNs) / 1e6,
                static_cast<double>(measuredNs) / static_cast<double>(floorNs));
}

// The times of several runs, in nanoseconds.
class Samples
{
public:
    void Add(qint64 ns) { m_ns.push_back(ns); }
    bool IsEmpty() const { return m_ns.empty(); }
    qint64 Best() const { return m_ns.empty() ? -1 : *std::min_element(m_ns.begin(), m_ns.end()); }
    qint64 Median() const
    {
        if (m_ns.empty())
            return -1;
        std::vector<qint64> sorted = m_ns;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    // Each run's time plus the other's of the same run: a floor of two parts measured side by side.
    Samples Plus(const Samples& other) const
    {
        Samples sum;
        for (std::size_t i = 0; i < m_ns.size() && i < other.m_ns.size(); ++i)
            sum.Add(m_ns[i] + other.m_ns[i]);
        return sum;
    }

private:
    std::vector<qint64> m_ns;
};

inline double Ms(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

// One line of what was measured against its floor, in one direction for every figure (time ÷
// floor, best against best and median against median) beside the goal, when there is one
// (goal <= 0: none), and whether each ratio meets it.
inline void PrintRatio(const char* what, const Samples& measured, const Samples& floor, double goal)
{
    const double best = static_cast<double>(measured.Best()) / static_cast<double>(floor.Best());
    const double median = static_cast<double>(measured.Median()) / static_cast<double>(floor.Median());
    std::printf("%-8s best %8.2f ms, median %8.2f ms | floor best %7.2f ms, median %7.2f ms | "
                "time/floor best %5.2fx, median %5.2fx",
                what, Ms(measured.Best()), Ms(measured.Median()), Ms(floor.Best()), Ms(floor.Median()), best, median);
    if (goal > 0)
        std::printf(" | goal <= %gx: best %s, median %s", goal, best <= goal ? "met" : "NOT met",
                    median <= goal ? "met" : "NOT met");
    std::printf("\n");
}

} // namespace zentri::bench
