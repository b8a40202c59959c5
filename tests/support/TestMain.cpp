// Runs the test classes of one folder: all of them, or the one named by the first argument
// (the remaining arguments go to Qt Test, e.g. a test function's name). The tests run in a home of
// their own: nothing they or Qt write (settings, caches, the file dialog's state) reaches the
// developer's home.
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QFile>
#ifdef ZENTRI_TEST_GUI
#include <QApplication>
#endif
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

namespace zentri::test {

std::vector<RegisteredTest>& Registry()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

} // namespace zentri::test

int main(int argc, char* argv[])
{
    const QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a home for the tests: %s\n", qPrintable(home.errorString()));
        return 2;
    }
    const QByteArray homePath = QFile::encodeName(home.path());
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/.config");
    qputenv("XDG_CACHE_HOME", homePath + "/.cache");
    qputenv("XDG_DATA_HOME", homePath + "/.local/share");
    qputenv("XDG_STATE_HOME", homePath + "/.local/state");
#ifdef ZENTRI_TEST_GUI
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    std::vector<char*> args{argv[0]};
    for (int i = only ? 2 : 1; i < argc; ++i)
        args.push_back(argv[i]);

    int failures = 0;
    bool found = false;
    for (const auto& test : zentri::test::Registry()) {
        if (only && std::strcmp(only, test.name) != 0)
            continue;
        found = true;
        const auto object = test.make();
        failures += QTest::qExec(object.get(), static_cast<int>(args.size()), args.data());
    }
    if (only && !found) {
        std::fprintf(stderr, "no test class named %s\n", only);
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
