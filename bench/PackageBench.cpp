// Saves and opens a package of 1000 entries with 45 choices each, the largest plugin the editor
// makes, each against its floor measured in the same run, and prints best and median, time ÷
// floor beside the goal. The save's floor is the package's bytes written once into a new file,
// flushed to the device and renamed into place: only the package has to outlive a crash, so the
// repository file it packs needs no trip to the device of its own. The open's floor is reading
// the package's bytes with their CRC-32, as any reader of the archive must. The window's open also
// writes the package's files into a working folder and reads them back; it is printed once more
// against that larger floor, and the companion's open, which extracts into memory, beside it.
#include "Floor.h"
#include "LargePlugin.h"
#include "base/Prompts.h"
#include "base/SilentPrompts.h"
#include "package/PackageOpen.h"
#include "package/PackageSave.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// The time in nanoseconds of writing that many bytes into a new file through the system's cache,
// reading them back and removing the file, as an open that extracts into a working folder must;
// -1 when a step fails.
qint64 ThroughFolderNs(const QString& path, qint64 size)
{
    const qint64 written = bench::WriteCachedNs(path, size);
    const qint64 read = bench::ReadNs(path, false);
    QElapsedTimer timer;
    timer.start();
    const bool removed = QFile::remove(path);
    if (written < 0 || read < 0 || !removed)
        return -1;
    return written + read + timer.nsecsElapsed();
}

} // namespace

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

    const int runs = 9;
    bench::Samples save, open, inMemory, saveFloor, openFloor, throughFolder;
    QByteArray packageBytes;
    // Save, open and floors take turns, so a noisy moment of the machine falls on all alike.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const SaveOutcome saved = SavePackage(folder, header, entries, prompts);
        save.Add(timer.nsecsElapsed());
        if (saved.kind != SaveOutcome::Kind::Written) {
            std::fprintf(stderr, "the save wrote no package\n");
            return 1;
        }
        if (packageBytes.isEmpty())
            packageBytes = ReadWholeFile(package);
        const qint64 written = bench::FloorNs(dir.filePath(u"floor.zrk"_s), packageBytes);
        const qint64 read = bench::ReadNs(package, true);
        if (written < 0 || read < 0) {
            std::fprintf(stderr, "cannot write or read the floor's files\n");
            return 1;
        }
        saveFloor.Add(written);
        openFloor.Add(read);
        const qint64 extracted = ThroughFolderNs(dir.filePath(u"extracted"_s), packageBytes.size());
        if (extracted < 0) {
            std::fprintf(stderr, "cannot write or read the working folder's floor\n");
            return 1;
        }
        throughFolder.Add(read + extracted);

        PluginHeader opened;
        TweakList openedRepos;
        timer.start();
        const OpenOutcome outcome = OpenPackage(
            package, folder + u"temp/"_s, opened, openedRepos, false, [] {}, prompts);
        open.Add(timer.nsecsElapsed());
        if (outcome.kind != OpenOutcome::Kind::Opened || openedRepos.Count() != entries.Count()) {
            std::fprintf(stderr, "opened %lld entries of %lld\n", static_cast<long long>(openedRepos.Count()),
                         static_cast<long long>(entries.Count()));
            return 1;
        }

        PluginHeader openedInMemory;
        TweakList inMemoryRepos;
        timer.start();
        const OpenOutcome inMemoryOutcome = OpenPackageInMemory(
            package, openedInMemory, inMemoryRepos, false, [] {}, prompts);
        inMemory.Add(timer.nsecsElapsed());
        if (inMemoryOutcome.kind != OpenOutcome::Kind::Opened || inMemoryRepos.Count() != entries.Count()) {
            std::fprintf(stderr, "the open in memory opened %lld entries of %lld\n",
                         static_cast<long long>(inMemoryRepos.Count()), static_cast<long long>(entries.Count()));
            return 1;
        }
    }
    std::printf("package: 1000 entries x 45 choices, %lld bytes; %d runs each\n",
                static_cast<long long>(QFileInfo(package).size()), runs);
    std::printf(
        "floors: save: the package written to a new file, flushed to the device and renamed into place; "
        "open: the package read with its CRC-32; open-dir, the same open against a floor of that, and as many bytes "
        "written into a new file in a working folder and read back; open-mem: the companion's open, into memory\n");
    bench::PrintRatio("save", save, saveFloor, 2);
    bench::PrintRatio("open", open, openFloor, 3);
    bench::PrintRatio("open-dir", open, throughFolder, 0);
    bench::PrintRatio("open-mem", inMemory, openFloor, 3);
    return 0;
}
