// Start-up time: from starting the process to its first painted window, for the editor itself
// (zentri-deviza, as the desktop starts it) and for two windows that do nothing: a bare Qt window
// and one that shows a single caption, which is the least any window with text costs. The median
// of several runs each, the runs of all windows taken in turn.
#include "ui/FirstPaintProbe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The child: one of the two reference windows.
int RunChild(int argc, char* argv[], bool caption)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (caption)
        window = std::make_unique<QLabel>(u"Плагин: Zentri DevizaV"_s);
    else
        window = std::make_unique<QWidget>();
    zentri::FirstPaintProbe probe;
    window->installEventFilter(&probe);
    window->show();
    return QApplication::exec();
}

// A Wine prefix whose system.reg lists two SDKs among the keys a prefix holds anyway (classes and
// services), as on a machine with the Symbian SDKs installed; the file's size in bytes.
qint64 MakeWinePrefix(const QString& folder)
{
    QDir().mkpath(folder + u"/dosdevices/c:/Symbian/9.2/S60_3rd_FP1"_s);
    QFile file(folder + u"/system.reg"_s);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the registry");
    QByteArray text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";
    for (int i = 0; i < 5000; ++i) {
        const QByteArray clsid =
            "{" + QByteArray::number(0x10000000 + i * 7919, 16).toUpper() + "-0000-4000-8000-00AA00BB00CC}";
        text += "[Software\\\\Classes\\\\CLSID\\\\" + clsid + "] 1716978900\n#time=1da7c6d0c1a1b2c\n@=\"Class " +
                QByteArray::number(i) + "\"\n\n";
        text += "[Software\\\\Classes\\\\CLSID\\\\" + clsid +
                "\\\\InprocServer32] 1716978900\n#time=1da7c6d0c1a1b2c\n@=\"C:\\\\windows\\\\system32\\\\lib" +
                QByteArray::number(i) + ".dll\"\n\"ThreadingModel\"=\"Both\"\n\n";
    }
    for (int i = 0; i < 1500; ++i) {
        text += "[System\\\\CurrentControlSet\\\\Services\\\\svc" + QByteArray::number(i) +
                "] 1716978900\n\"Start\"=dword:00000003\n\"Type\"=dword:00000001\n\"ImagePath\"=str(2):\"C:\\\\windows"
                "\\\\system32\\\\drivers\\\\svc" +
                QByteArray::number(i) + ".sys\"\n\"Data\"=hex:" + QByteArray(32, 'a').toHex(',') + "\n\n";
    }
    text += "[Software\\\\Nokia\\\\S60] 1716978900\n@=\"\"\n\"{S60-A}\"=\"\"\n\"{S60-B}\"=\"\"\n\n";
    for (const QByteArray product : {"{S60-A}", "{S60-B}"}) {
        text += "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\" + product +
                "] 1716978900\n\"InstallLocation\"=\"C:\\\\Symbian\\\\9.2\\\\S60_3rd_FP1\\\\\"\n\n";
    }
    return file.write(text);
}

struct Window
{
    QByteArray caption;
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    std::vector<double> times;
};

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, qstrcmp(argv[2], "caption") == 0);

    QCoreApplication app(argc, argv);
    // Every window starts in the same empty home, so the editor makes its folders there and no
    // setting of the user's changes the figures; the editor reads an empty Wine prefix, or the one
    // with the SDKs.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.value(u"DISPLAY"_s).isEmpty() && environment.value(u"QT_QPA_PLATFORM"_s).isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    for (const QString& variable :
         {u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s, u"XDG_STATE_HOME"_s, u"WINEPREFIX"_s})
        environment.remove(variable);
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"ZENTRI_QUIT_WHEN_SHOWN"_s, u"1"_s);
    QProcessEnvironment withSdks = environment;
    withSdks.insert(u"WINEPREFIX"_s, home.filePath(u"sdk-prefix"_s));
    const qint64 registryBytes = MakeWinePrefix(home.filePath(u"sdk-prefix"_s));
    environment.insert(u"WINEPREFIX"_s, home.filePath(u"no-prefix"_s));

    const QString self = QCoreApplication::applicationFilePath();
    const QString editor = QStringLiteral(ZENTRI_EDITOR);
    std::vector<Window> windows{
        {"bare Qt window:", self, {u"--child"_s, u"bare"_s}, environment, {}},
        {"one caption:", self, {u"--child"_s, u"caption"_s}, environment, {}},
        {"editor window:", editor, {}, environment, {}},
        {"editor, " + QByteArray::number(static_cast<double>(registryBytes) / (1 << 20), 'f', 1) +
             " MiB Wine registry:",
         editor,
         {},
         withSdks,
         {}},
    };
    const int runs = 15;
    for (int i = 0; i < runs; ++i) {
        for (Window& window : windows) {
            QProcess child;
            child.setProcessEnvironment(window.environment);
            child.setStandardErrorFile(QProcess::nullDevice());
            QElapsedTimer timer;
            timer.start();
            child.start(window.program, window.arguments);
            if (!child.waitForReadyRead(30000) || !child.readAllStandardOutput().startsWith("shown")) {
                std::fprintf(stderr, "the %s window did not show\n", window.caption.constData());
                return 1;
            }
            window.times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            child.waitForFinished();
        }
    }

    const double bare = Median(windows.front().times);
    std::printf("start-up to the first painted window, median of %d (platform %s)\n", runs,
                qPrintable(environment.value(u"QT_QPA_PLATFORM"_s, u"xcb"_s)));
    std::printf("%-31s %5.1f ms\n", windows.front().caption.constData(), bare);
    for (size_t i = 1; i < windows.size(); ++i) {
        const double median = Median(windows[i].times);
        std::printf("%-31s %5.1f ms (%.2fx the bare window)\n", windows[i].caption.constData(), median, median / bare);
    }
    return 0;
}
