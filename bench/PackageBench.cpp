// Saves and opens a package of 1000 entries with 45 choices each, the largest plugin the editor
// makes, and prints the time of each (best of several runs); the save with its floor, the
// package's bytes written twice with a flush to the device each, as a save must at the least
// write the repository file and then the package holding it.
#include "Floor.h"
#include "LargePlugin.h"
#include "base/Prompts.h"
#include "base/SilentPrompts.h"
#include "package/PackageOpen.h"
#include "package/PackageSave.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;
using namespace zentri;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SilentPrompts prompts;
    TweakList entries;
    for (const TweakEntry& entry : bench::LargePlugin())
        entries.Append(entry);
    PluginHeader header;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString package = folder + header.packageName + u'/' + header.packageName + u".zrk"_s;

    const int runs = 5;
    qint64 bestSave = std::numeric_limits<qint64>::max();
    qint64 bestOpen = std::numeric_limits<qint64>::max();
    qint64 floor = std::numeric_limits<qint64>::max();
    QByteArray packageBytes;
    // Save, open and floor take turns, so a noisy moment of the machine falls on all alike.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const SaveOutcome saved = SavePackage(folder, header, entries, prompts);
        bestSave = std::min(bestSave, timer.nsecsElapsed());
        if (saved.kind != SaveOutcome::Kind::Written) {
            std::fprintf(stderr, "the save wrote no package\n");
            return 1;
        }

        PluginHeader opened;
        TweakList openedRepos;
        timer.start();
        const OpenOutcome outcome = OpenPackage(
            package, folder + u"temp/"_s, opened, openedRepos, false, [] {}, prompts);
        bestOpen = std::min(bestOpen, timer.nsecsElapsed());
        if (outcome.kind != OpenOutcome::Kind::Opened || openedRepos.Count() != entries.Count()) {
            std::fprintf(stderr, "opened %lld entries of %lld\n", static_cast<long long>(openedRepos.Count()),
                         static_cast<long long>(entries.Count()));
            return 1;
        }

        if (packageBytes.isEmpty())
            packageBytes = ReadWholeFile(package);
        const qint64 floorRun = bench::FloorNs(dir.filePath(u"floor.zrk"_s), packageBytes, 2);
        if (floorRun < 0) {
            std::fprintf(stderr, "cannot write the floor's files\n");
            return 1;
        }
        floor = std::min(floor, floorRun);
    }
    std::printf("package: 1000 entries x 45 choices, %lld bytes\n", static_cast<long long>(QFileInfo(package).size()));
    std::printf("save (best of %d): %.1f ms\n", runs, static_cast<double>(bestSave) / 1e6);
    bench::PrintFloor(bestSave, floor);
    std::printf("open (best of %d): %.1f ms\n", runs, static_cast<double>(bestOpen) / 1e6);
    return 0;
}
