// zentri-deviza-cli: check, export, import and read plugin packages, read and compile repository
// files, without a window. The first word names the command; each command has its own --help.
#include "CliCommands.h"
#include "ConsoleIo.h"
#include "base/Error.h"
#include "base/LeftToRunEnd.h"
#include "platform/FileSizeSignal.h"
#include "platform/StandardStreams.h"

#include <QCoreApplication>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::cli;

namespace {

const QString kUsage = uR"(Usage: zentri-deviza-cli COMMAND [OPTIONS] ARGUMENTS
Plugin packages (.zrk) and repository files (.cre) of Zentri DevizaV, without a window.

Commands:
  check PACKAGE...             what keeps packages from opening or working, and authors' mistakes
  export PACKAGE [-o FILE]     a package as JSON
  import JSON -o PACKAGE       a package from JSON, as the editor saves it
  source PACKAGE               the package's text repository source
  dump FILE.cre...             repository files of any version as text repository sources
  compile SOURCE [-o FILE.cre] a text repository source as a repository file of any version

A file to read may be "-", standard input.

Options:
  -h, --help                   this help; "COMMAND --help" for a command's own
  -v, --version                the version
)"_s;

// The command the words name, run; its exit status.
int Run(const QStringList& words)
{
    if (words.isEmpty()) {
        WriteUsage(kUsage.trimmed());
        return kExitUnusable;
    }
    const QString& command = words.first();
    if (command == u"-h"_s || command == u"--help"_s) {
        WriteOut(kUsage);
        return kExitOk;
    }
    if (command == u"-v"_s || command == u"--version"_s) {
        WriteOut(u"zentri-deviza-cli %1\n"_s.arg(QCoreApplication::applicationVersion()));
        return kExitOk;
    }
    const std::map<QString, std::function<int(const QStringList&)>> commands{
        {u"check"_s, RunCheck},   {u"export"_s, RunExport}, {u"import"_s, RunImport},
        {u"source"_s, RunSource}, {u"dump"_s, RunDump},     {u"compile"_s, RunCompile}};
    const auto found = commands.find(command);
    if (found == commands.end()) {
        WriteErr(u"unknown command \"%1\"."_s.arg(command));
        WriteUsage(kUsage.trimmed());
        return kExitUnusable;
    }
    return found->second(words);
}

} // namespace

int main(int argc, char* argv[])
{
    HoldStandardStreams();
    // Past a file-size limit, a write fails and is told like any other.
    CatchFileSizeSignal();
    // A run does one command and ends: the tweak list it read is left for the system to take back.
    LeaveValuesToRunEnd();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zentri-deviza-cli"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ZENTRI_VERSION));
    const QStringList words = QCoreApplication::arguments().mid(1);
    int status = kExitFailed;
    try {
        status = Run(words);
    } catch (const Error& error) {
        WriteErr(ErrorDisplayText(error.Message()));
        if (!error.Details().isEmpty())
            WriteErr(error.Details());
        status = kExitFailed;
    }
    if (const QString reason = CloseStandardOutput(); !reason.isEmpty()) {
        WriteErr(u"Cannot write to standard output. %1."_s.arg(reason));
        status = kExitFailed;
    }
    return status;
}
