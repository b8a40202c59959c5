// Runs zentri-deviza-cli on the largest plugin the editor makes (1000 entries with 45 choices):
// check and export of its package, import of its JSON, and dump of its 5 MB repository file; prints
// the time of each, process start included (best of several runs).
#include "LargePlugin.h"
#include "base/Prompts.h"
#include "base/SilentPrompts.h"
#include "package/PackageSave.h"
#include "platform/WholeFile.h"
#include "repository/RepositoryFileWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// The best time of the command, in milliseconds; negative when it failed.
double BestRun(const QStringList& arguments, int expectedStatus)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(ZENTRI_CLI), arguments);
        if (!process.waitForFinished(600'000) || process.exitCode() != expectedStatus)
            return -1;
        best = std::min(best, timer.nsecsElapsed());
    }
    return static_cast<double>(best) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SilentPrompts prompts;
    TweakList entries;
    for (const TweakEntry& entry : bench::LargePlugin())
        entries.Append(entry);
    const PluginHeader header;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const SaveOutcome saved = SavePackage(folder, header, entries, prompts);
    if (saved.kind != SaveOutcome::Kind::Written) {
        std::fprintf(stderr, "the save wrote no package\n");
        return 1;
    }
    const QString package = saved.packagePath;
    const QString json = folder + u"large.json"_s;
    const QString repositoryFile = folder + u"fac00000.cre"_s;
    WriteWholeFile(repositoryFile, RepositoryFileBytes(header.uidDigits, entries.Entries()));

    std::printf("package: 1000 entries x 45 choices, %lld bytes; repository file %lld bytes\n",
                static_cast<long long>(QFileInfo(package).size()),
                static_cast<long long>(QFileInfo(repositoryFile).size()));
    std::printf("check  (best of 5): %.1f ms\n", BestRun({u"check"_s, package}, 0));
    std::printf("export (best of 5): %.1f ms\n", BestRun({u"export"_s, package, u"-o"_s, json}, 0));
    std::printf("import (best of 5): %.1f ms\n", BestRun({u"import"_s, json, u"-o"_s, folder + u"copy.zrk"_s}, 0));
    std::printf("dump   (best of 5): %.1f ms\n", BestRun({u"dump"_s, repositoryFile}, 0));
    std::printf("--version, the floor of any command (best of 5): %.1f ms\n", BestRun({u"--version"_s}, 0));
    return 0;
}
