// Writes the repository file of a plugin of 1000 entries with 45 choices each, the most the
// format allows per entry, and prints the time and the throughput of the best of several runs.
#include "LargePlugin.h"
#include "files/RepositoryFileWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zentri;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QList<TRepo> repos = bench::LargePlugin();

    QTemporaryDir dir;
    const QString path = dir.filePath(u"fac12345.cre"_s);
    const int runs = 10;
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        WriteRepositoryFile(path, u"12345"_s, repos);
        best = std::min(best, timer.nsecsElapsed());
    }
    const qint64 bytes = QFile(path).size();
    const double seconds = static_cast<double>(best) / 1e9;
    std::printf("repository file: 1000 entries x 45 choices, %lld bytes\n", static_cast<long long>(bytes));
    std::printf("write (best of %d): %.2f ms, %.1f MiB/s\n", runs, seconds * 1e3,
                static_cast<double>(bytes) / seconds / (1024.0 * 1024.0));
    return 0;
}
