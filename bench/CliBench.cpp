// Runs zentri-deviza-cli on the largest plugin the editor makes (1000 entries with 45 choices):
// check, export and source of its package, import of its JSON, dump of its 5 MB repository file
// and compile of that dump back into the file, each against its floor measured in the same run,
// process start included on both sides; prints best and median, time ÷ floor beside the goal,
// and the dump's peak memory.
#include "Floor.h"
#include "LargePlugin.h"
#include "base/SilentPrompts.h"
#include "package/PackageSave.h"
#include "package/PluginJson.h"
#include "platform/WholeFile.h"
#include "repository/RepositoryFileWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

constexpr int kRuns = 7;

struct ChildRun
{
    qint64 ns = -1;     // from the start of the process to its end, as a shell user waits for it
    long maxRssKiB = 0; // the child's peak resident memory
    bool ok = false;    // it ended with the status expected
};

// Every run of the companion starts from a small process forked before the benchmark builds its
// large plugin. A child's peak memory (wait4's ru_maxrss) counts the memory of the process it was
// forked from up to its exec, so a child started from the benchmark itself would show the
// benchmark's own 30-odd MB instead of its own.
class Launcher
{
public:
    // Forks the launcher; call before anything large is made.
    bool Start()
    {
        int requests[2];
        int replies[2];
        if (::pipe(requests) != 0 || ::pipe(replies) != 0)
            return false;
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            ::close(requests[1]);
            ::close(replies[0]);
            Serve(requests[0], replies[1]);
            ::_exit(0);
        }
        ::close(requests[0]);
        ::close(replies[1]);
        m_requests = requests[1];
        m_replies = replies[0];
        return true;
    }

    // Runs the companion with the arguments, its standard output into the file at outputPath and
    // its standard error into nothing, and waits for it.
    ChildRun Run(const QStringList& arguments, const QByteArray& outputPath, int expectedStatus)
    {
        QByteArray request = outputPath + '\0' + QByteArray(ZENTRI_CLI);
        for (const QString& argument : arguments)
            request += '\0' + QFile::encodeName(argument);
        const auto size = static_cast<std::uint32_t>(request.size());
        Reply reply;
        ChildRun run;
        if (!WriteAll(m_requests, &size, sizeof size) || !WriteAll(m_requests, request.constData(), size) ||
            !ReadAll(m_replies, &reply, sizeof reply) || !reply.spawned)
            return run;
        run.ns = reply.ns;
        run.maxRssKiB = reply.maxRssKiB;
        run.ok = WIFEXITED(reply.status) && WEXITSTATUS(reply.status) == expectedStatus;
        return run;
    }

private:
    struct Reply
    {
        qint64 ns = -1;
        long maxRssKiB = 0;
        int status = 0;
        bool spawned = false;
    };

    static bool WriteAll(int fd, const void* data, std::size_t size)
    {
        const char* at = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(fd, at, size);
            if (n <= 0)
                return false;
            at += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    static bool ReadAll(int fd, void* data, std::size_t size)
    {
        char* at = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(fd, at, size);
            if (n <= 0)
                return false;
            at += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // The launcher's loop: one request at a time, until the benchmark closes its end.
    static void Serve(int requests, int replies)
    {
        std::uint32_t size = 0;
        while (ReadAll(requests, &size, sizeof size)) {
            std::vector<char> request(size + 1, '\0');
            if (!ReadAll(requests, request.data(), size))
                return;
            std::vector<char*> words;
            for (std::size_t at = 0; at < size; at += std::strlen(request.data() + at) + 1)
                words.push_back(request.data() + at);
            words.push_back(nullptr);
            Reply reply;
            timespec begin{};
            ::clock_gettime(CLOCK_MONOTONIC, &begin);
            const pid_t pid = ::fork();
            if (pid == 0) {
                const int out = ::open(words[0], O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const int err = ::open("/dev/null", O_WRONLY);
                if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
                    ::_exit(127);
                ::execv(words[1], words.data() + 1);
                ::_exit(127);
            }
            rusage usage{};
            if (pid > 0 && ::wait4(pid, &reply.status, 0, &usage) == pid) {
                timespec end{};
                ::clock_gettime(CLOCK_MONOTONIC, &end);
                reply.ns = (end.tv_sec - begin.tv_sec) * 1'000'000'000LL + (end.tv_nsec - begin.tv_nsec);
                reply.maxRssKiB = usage.ru_maxrss;
                reply.spawned = true;
            }
            if (!WriteAll(replies, &reply, sizeof reply))
                return;
        }
    }

    int m_requests = -1;
    int m_replies = -1;
};

Launcher launcher;

ChildRun RunCli(const QStringList& arguments, const QByteArray& outputPath, int expectedStatus)
{
    return launcher.Run(arguments, outputPath, expectedStatus);
}

// Adds the run's time to samples; false (after saying which) when it failed.
bool Take(const char* what, const ChildRun& run, bench::Samples& samples)
{
    if (!run.ok || run.ns < 0) {
        std::fprintf(stderr, "%s failed\n", what);
        return false;
    }
    samples.Add(run.ns);
    return true;
}

bool TakeFloor(const char* what, qint64 ns, bench::Samples& samples)
{
    if (ns < 0) {
        std::fprintf(stderr, "the floor of %s failed\n", what);
        return false;
    }
    samples.Add(ns);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!launcher.Start()) {
        std::perror("cannot start the launcher of the companion");
        return 1;
    }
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
    const QString imported = folder + u"copy.zrk"_s;
    const QString repositoryFile = folder + u"fac00000.cre"_s;
    WriteWholeFile(json, PluginToJson(header, entries.Entries()));
    WriteWholeFile(repositoryFile, RepositoryFileBytes(header.uidDigits, entries.Entries()));
    // Output the floors do not count goes nowhere; the dump's, which its floor writes too, into a file.
    const QByteArray nowhere = "/dev/null";
    const QByteArray dumped = QFile::encodeName(folder + u"dump.txt"_s);
    const QString dumpFloorFile = folder + u"dump-floor.txt"_s;
    // The dump compiled again, its UID taken from the dump's own line, into a file flushed to the device.
    const QString compiled = folder + u"compiled.cre"_s;
    const QByteArray repositoryBytes = ReadWholeFile(repositoryFile);

    bench::Samples start, check, exportJson, source, import, dump, compile;
    bench::Samples readPackage, writePackage, dumpIo, compileIo;
    long dumpPeakKiB = 0;
    qint64 dumpBytes = 0;
    QByteArray importedBytes;
    // Commands and floors take turns, so a noisy moment of the machine falls on all alike.
    for (int i = 0; i < kRuns; ++i) {
        if (!Take("--version", RunCli({u"--version"_s}, nowhere, 0), start) ||
            !TakeFloor("reading the package", bench::ReadNs(package, true), readPackage) ||
            !Take("check", RunCli({u"check"_s, package}, nowhere, 0), check) ||
            !Take("export", RunCli({u"export"_s, package}, nowhere, 0), exportJson) ||
            !Take("source", RunCli({u"source"_s, package}, nowhere, 0), source) ||
            !Take("import", RunCli({u"import"_s, json, u"-o"_s, imported}, nowhere, 0), import))
            return 1;
        if (importedBytes.isEmpty())
            importedBytes = ReadWholeFile(imported);
        // The least an import must do to leave a package that lasts: its bytes once into a new file,
        // flushed to the device and renamed over the output. The repository file it packs needs no
        // trip to the device of its own, as only the package has to outlive a crash.
        if (!TakeFloor("import", bench::FloorNs(folder + u"floor.zrk"_s, importedBytes), writePackage))
            return 1;
        const ChildRun dumpRun = RunCli({u"dump"_s, repositoryFile}, dumped, 0);
        if (!Take("dump", dumpRun, dump))
            return 1;
        dumpPeakKiB = std::max(dumpPeakKiB, dumpRun.maxRssKiB);
        dumpBytes = QFileInfo(QFile::decodeName(dumped)).size();
        const qint64 read = bench::ReadNs(repositoryFile, false);
        const qint64 written = bench::WriteCachedNs(dumpFloorFile, dumpBytes);
        if (!TakeFloor("dump", read < 0 || written < 0 ? -1 : read + written, dumpIo))
            return 1;

        const QString dumpText = QFile::decodeName(dumped);
        if (!Take("compile", RunCli({u"compile"_s, dumpText, u"-o"_s, compiled}, nowhere, 0), compile))
            return 1;
        if (ReadWholeFile(compiled) != repositoryBytes) {
            std::fprintf(stderr, "compile of the dump did not give the repository file back\n");
            return 1;
        }
        // The least a compile does: read its source, and write the file it makes to a new file,
        // flushed to the device and renamed into place.
        const qint64 sourceRead = bench::ReadNs(dumpText, false);
        const qint64 fileWritten = bench::FloorNs(folder + u"compile-floor.cre"_s, repositoryBytes);
        if (!TakeFloor("compile", sourceRead < 0 || fileWritten < 0 ? -1 : sourceRead + fileWritten, compileIo))
            return 1;
    }

    const qint64 packageSize = QFileInfo(package).size();
    const qint64 repositorySize = QFileInfo(repositoryFile).size();
    std::printf("package: 1000 entries x 45 choices, %lld bytes; repository file %lld bytes; %d runs each\n",
                static_cast<long long>(packageSize), static_cast<long long>(repositorySize), kRuns);
    std::printf("start of the program (--version): best %.2f ms, median %.2f ms; every floor below includes it, "
                "as every command's time includes its own start\n",
                bench::Ms(start.Best()), bench::Ms(start.Median()));
    std::printf("floors: check, export, source: start + reading the package with its CRC-32; import: start + "
                "writing the package it makes to a new file, flushed to the device and renamed into place; "
                "dump: start + reading the repository file and writing its output's %lld bytes into a file; "
                "compile: start + reading that output and writing the repository file to a new file, flushed "
                "to the device and renamed into place\n",
                static_cast<long long>(dumpBytes));
    const bench::Samples readFloor = start.Plus(readPackage);
    bench::PrintRatio("check", check, readFloor, 3);
    bench::PrintRatio("export", exportJson, readFloor, 3);
    bench::PrintRatio("source", source, readFloor, 3);
    bench::PrintRatio("import", import, start.Plus(writePackage), 2);
    bench::PrintRatio("dump", dump, start.Plus(dumpIo), 3);
    bench::PrintRatio("compile", compile, start.Plus(compileIo), 3);
    const double peakMb = static_cast<double>(dumpPeakKiB) * 1024 / 1e6;
    const double memoryGoalMb = 3 * static_cast<double>(repositorySize) / 1e6 + 20;
    std::printf("dump peak memory: %.1f MB | goal <= 3 x the file + 20 MB = %.1f MB: %s\n", peakMb, memoryGoalMb,
                peakMb <= memoryGoalMb ? "met" : "NOT met");
    return 0;
}
