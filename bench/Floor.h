// The floor a file-writing benchmark is held against: the same bytes written to a new file,
// flushed to the device and renamed into place, with nothing else done.
#pragma once

#include "platform/TemporaryFile.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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

// "floor X ms, ratio Y": the floor and how many times of it the measured time is.
inline void PrintFloor(qint64 measuredNs, qint64 floorNs)
{
    std::printf("floor %.2f ms, ratio %.2f\n", static_cast<double>(floorNs) / 1e6,
                static_cast<double>(measuredNs) / static_cast<double>(floorNs));
}

} // namespace zentri::bench
