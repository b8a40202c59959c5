// Start-up time: from starting the process to its first shown window, for the editor's main
// window and for a bare Qt window that does nothing, as the median of several runs each.
#include "FileOpenDialog.h"
#include "MessageBoxPrompts.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The child: builds one window as the program does, and says "shown" once the event loop has
// shown it.
int RunChild(int argc, char* argv[], bool editor)
{
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    zentri::MessageBoxPrompts prompts;
    zentri::FileOpenDialog openDialog;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<zentri::TForm2> form2;
    if (editor) {
        auto form1 = std::make_unique<zentri::TForm1>(
            zentri::ProgramFolders{programFolder.path() + u'/', programFolder.path() + u"/temp/"_s}, QStringList(),
            prompts, openDialog);
        form2 = std::make_unique<zentri::TForm2>();
        form1->AttachSourceWindow(form2.get());
        window = std::move(form1);
    } else {
        window = std::make_unique<QWidget>();
    }
    window->show();
    QTimer::singleShot(0, [] {
        std::puts("shown");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

double MedianStartMs(const QString& self, const QString& mode, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(self, {u"--child"_s, mode});
        if (!child.waitForReadyRead(30000) || !child.readAllStandardOutput().startsWith("shown")) {
            std::fprintf(stderr, "the %s window did not show\n", qPrintable(mode));
            return -1;
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        child.waitForFinished();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, qstrcmp(argv[2], "editor") == 0);

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = 15;
    const double bare = MedianStartMs(self, u"bare"_s, runs);
    const double editor = MedianStartMs(self, u"editor"_s, runs);
    if (bare <= 0 || editor <= 0)
        return 1;
    std::printf("start-up to the first shown window, median of %d (platform %s)\n", runs,
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("bare Qt window:  %.1f ms\n", bare);
    std::printf("editor window:   %.1f ms (%.2fx the bare window)\n", editor, editor / bare);
    return 0;
}
