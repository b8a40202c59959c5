// Start-up: the application with its title and icon, the plugins folder (or why there is none),
// the main window (which opens a package named on the command line before it is shown), the hidden
// source window, the event loop.
#include "FileOpenDialog.h"
#include "FirstPaintProbe.h"
#include "MainWindow.h"
#include "MessageBoxPrompts.h"
#include "QtTranslation.h"
#include "SourceWindow.h"
#include "WindowIcon.h"
#include "base/ElidedText.h"
#include "base/Error.h"
#include "platform/FileAssociation.h"
#include "platform/FileSizeSignal.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Qt's help with the program's name where it has no application to ask for one.
QString Usage(const QCommandLineParser& parser)
{
    return parser.helpText().replace(u"<executable_name>"_s, u"zentri-deviza"_s);
}

// --help and --version answer on standard output, a mistake on standard error, before any
// window or display is needed; nothing when the editor starts.
std::optional<int> AnswerCommandLine(int argc, char* argv[])
{
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Zentri DevizaV: the editor of plugins for Zentri, the settings application "
                                     u"for Symbian phones."_s);
    parser.addPositionalArgument(u"PACKAGE"_s, u"A .zrk plugin package to open at start-up."_s, u"[PACKAGE]"_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Show this help."_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"Show the version."_s);
    parser.addOption(help);
    parser.addOption(version);
    const auto print = [](FILE* stream, const QString& text) {
        const QByteArray bytes = text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    };
    if (!parser.parse(words)) {
        print(stderr, zentri::ElidedMessage(parser.errorText()) + u"\n"_s + Usage(parser));
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, Usage(parser));
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, u"zentri-deviza %1\n"_s.arg(QString::fromLatin1(ZENTRI_VERSION)));
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    // Past a file-size limit, a save fails with its message and the window stays with its work.
    zentri::CatchFileSizeSignal();
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Zentri DevizaV"_s);
    QApplication::setApplicationDisplayName(u"Zentri DevizaV"_s);
    zentri::LoadQtTranslation();

    zentri::MessageBoxPrompts prompts;
    zentri::FileOpenDialog openDialog;
    // Without a folder for the plugins the window could do nothing; the user is told why.
    zentri::ProgramFolders folders;
    try {
        folders = zentri::LocateProgramFolders(QCoreApplication::applicationFilePath());
    } catch (const zentri::Error& error) {
        prompts.ShowError(error.Message(), error.Details());
        return 1;
    }

    // A registration for .zrk files left by a copy of the editor that has since been deleted
    // would stand in front of the one installed with the system: it goes now.
    zentri::DropStaleDesktopEntry();

    zentri::MainWindow form1(folders, QCoreApplication::arguments().mid(1), prompts, openDialog);
    zentri::SourceWindow sourceWindow;
    // Closing the main window ends the program, whether or not the source window is open.
    sourceWindow.setAttribute(Qt::WA_QuitOnClose, false);
    form1.AttachSourceWindow(&sourceWindow);

    // The start-up benchmark times the real program, up to the window's first paint.
    zentri::FirstPaintProbe probe;
    if (qEnvironmentVariableIsSet("ZENTRI_QUIT_WHEN_SHOWN"))
        form1.installEventFilter(&probe);
    form1.show();
    // The icon of the dialogs; each window has its own. Set once the main window is made, which
    // would otherwise draw the application's icon first and then its own.
    QApplication::setWindowIcon(zentri::ProgramIcon());
    return QApplication::exec();
}
