// SDK discovery over temporary Wine prefixes: which registry entries give SDK list items, in
// which order, and how install locations become folders of the prefix.
#include "platform/SdkDiscovery.h"

#include "base/Error.h"
#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;
using zentri::test::TableValue;

namespace {

// Key paths below are written with each backslash doubled, as system.reg escapes them; the rows
// append key names to this prefix and the next one.
const QByteArray Nokia = "Software\\\\Nokia\\\\";
// Product appends a product code to this prefix to make the uninstall key that the discovery looks
// up.
const QByteArray Uninstall = "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\";

// A key line as Wine writes it, with its time stamps, and the value lines below it.
QByteArray Key(const QByteArray& path, const QByteArray& values)
{
    // The leading newline puts every key on a line of its own when keys are joined, so the values
    // text must end in its own newline; the reader has to pass over the time stamp after the
    // bracket and the #time line.
    return "\n[" + path + "] 1716978900\n#time=1dab1c2d3e4f5a6\n" + values;
}

// The key as a 32-bit program finds it in a 64-bit prefix.
QByteArray Wow64(const QByteArray& path)
{
    // sliced() drops the leading "Software\\" and puts Wow6432Node after it, so
    // "Software\\Nokia\\S60" becomes "Software\\Wow6432Node\\Nokia\\S60"; the path is assumed to
    // begin with that prefix.
    return "Software\\\\Wow6432Node\\\\" + path.sliced(QByteArray("Software\\\\").size());
}

// The uninstall key of a product with its install location.
QByteArray Product(const QByteArray& code, const QByteArray& location, bool wow64 = false)
{
    const QByteArray path = Uninstall + code;
    // The location is pasted in unquoted, so a row can give a quoted string, str(n), hex(n) or
    // dword form and test how each is read.
    return Key(wow64 ? Wow64(path) : path, "\"DisplayName\"=\"SDK\"\n\"InstallLocation\"=" + location + "\n");
}

// A Wine prefix with its drive C (S60 SDK folders on it) and the registry text given.
class Prefix
{
public:
    // The arch text lands in the header's #arch line, before any key, where the reader decides
    // between the 32-bit and 64-bit view.
    explicit Prefix(const QByteArray& arch, const QByteArray& keys)
    {
        // The on-disk spelling of this folder is what the rows expect back, even where the
        // registry spells it in other cases.
        QDir(m_dir.path()).mkpath(u"drive_c/Symbian/9.2/S60_3rd_FP1"_s);
        QDir(m_dir.path()).mkpath(u"dosdevices"_s);
        // Expected folders are spelled through dosdevices/c:, not drive_c; the relative link
        // resolves inside the temporary folder wherever it lies.
        QFile::link(u"../drive_c"_s, m_dir.filePath(u"dosdevices/c:"_s));
        QFile file(m_dir.filePath(u"system.reg"_s));
        if (file.open(QIODevice::WriteOnly))
            file.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=" + arch + "\n" + keys);
    }
    // Rows replace "<prefix>" with this exact string, so discovered folders must start with it as
    // given, unresolved.
    QString Path() const { return m_dir.path(); }

private:
    // The temporary folder and everything in it go away with the Prefix, so each row starts from a
    // fresh tree.
    QTemporaryDir m_dir;
};

} // namespace

// Each row builds a prefix, runs DiscoverSdks on it and checks both the list it fills and any
// Error it throws.
class SdkDiscoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void discovery_data()
    {
        QTest::addColumn<QByteArray>("arch");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QStringList>("expected"); // "<prefix>" stands for the prefix folder
        QTest::addColumn<QString>("error");

        // The stored location ends in a backslash, yet s60Folder ends in a single slash; locations
        // without one, such as "C:\\A", also come back with a closing slash.
        const QByteArray s60 = "\"C:\\\\Symbian\\\\9.2\\\\S60_3rd_FP1\\\\\"";
        const QString s60Folder = u"<prefix>/dosdevices/c:/Symbian/9.2/S60_3rd_FP1/"_s;

        // The SDK key's default value @ sorts first and is the skipped first value, which leaves
        // {P1} to be looked up.
        QTest::newRow("one SDK") << QByteArray("win32")
                                 << Key(Nokia + "S60_3rd_FP1", "@=\"\"\n\"{P1}\"=\"\"\n") + Product("{P1}", s60)
                                 << QStringList{s60Folder} << QString();
        // A win64 prefix reads only the Wow6432Node view, so the native key's C:\Native never
        // shows up.
        QTest::newRow("64-bit prefix reads the 32-bit view")
            << QByteArray("win64")
            << Key(Nokia + "Native", "@=\"\"\n\"{N}\"=\"\"\n") + Product("{N}", "\"C:\\\\Native\"") +
                   Key(Wow64(Nokia + "S60"), "@=\"\"\n\"{P1}\"=\"\"\n") + Product("{P1}", s60, true)
            << QStringList{s60Folder} << QString();
        QTest::newRow("32-bit prefix has no Wow6432Node view")
            << QByteArray("win32") << Key(Wow64(Nokia + "S60"), "@=\"\"\n\"{P1}\"=\"\"\n") + Product("{P1}", s60, true)
            << QStringList() << QString();
        // Key names, value names, the InstallLocation name and folder names all match without
        // regard to case; "Path" sorts before "{p1}" ('P' before '{'), so "Path" is the skipped
        // value.
        QTest::newRow("names and folders matched case-insensitively")
            << QByteArray("win32")
            << Key("SOFTWARE\\\\NOKIA\\\\s60", "\"Path\"=\"\"\n\"{p1}\"=\"\"\n") +
                   Key("software\\\\microsoft\\\\windows\\\\currentversion\\\\uninstall\\\\{P1}",
                       "\"installlocation\"=\"c:\\\\SYMBIAN\\\\9.2\\\\s60_3rd_fp1\"\n")
            << QStringList{s60Folder} << QString();
        // Only the existing part takes its on-disk spelling: "symbian" becomes Symbian, while
        // Missing\Sub stays as written.
        QTest::newRow("folders missing on disk kept as written")
            << QByteArray("win32")
            << Key(Nokia + "S60", "@=\"\"\n\"{P1}\"=\"\"\n") + Product("{P1}", "\"C:\\\\symbian\\\\Missing\\\\Sub\"")
            << QStringList{u"<prefix>/dosdevices/c:/Symbian/Missing/Sub/"_s} << QString();
        QTest::newRow("a lone product code is the skipped first value")
            << QByteArray("win32") << Key(Nokia + "S60", "\"{P1}\"=\"\"\n") + Product("{P1}", s60) << QStringList()
            << QString();
        // {c}, {B}, {a} sort to {a}, {B}, {c}; {a} is skipped, so B comes before C, whatever the
        // text order.
        QTest::newRow("values in case-insensitive order, the first one skipped")
            << QByteArray("win32")
            << Key(Nokia + "S60", "\"{c}\"=\"\"\n\"{B}\"=\"\"\n\"{a}\"=\"\"\n") + Product("{A}", "\"C:\\\\A\\\\\"") +
                   Product("{B}", "\"C:\\\\B\\\\\"") + Product("{C}", "\"C:\\\\C\\\\\"")
            << QStringList{u"<prefix>/dosdevices/c:/B/"_s, u"<prefix>/dosdevices/c:/C/"_s} << QString();
        // Entries sort case-insensitively too: alpha before Beta, although Beta comes first in the
        // text.
        QTest::newRow("entries in case-insensitive order")
            << QByteArray("win32")
            << Key(Nokia + "Beta", "@=\"\"\n\"{B}\"=\"\"\n") + Key(Nokia + "alpha", "@=\"\"\n\"{A}\"=\"\"\n") +
                   Product("{A}", "\"C:\\\\A\"") + Product("{B}", "\"C:\\\\B\"")
            << QStringList{u"<prefix>/dosdevices/c:/A/"_s, u"<prefix>/dosdevices/c:/B/"_s} << QString();
        // Value order here is @, P1, {P1}: @ is skipped, P1 lacks braces and is ignored, and {P1}
        // under both entries gives the folder twice.
        QTest::newRow("only product codes in braces, duplicates kept")
            << QByteArray("win32")
            << Key(Nokia + "One", "@=\"\"\n\"P1\"=\"\"\n\"{P1}\"=\"\"\n") +
                   Key(Nokia + "Two", "@=\"\"\n\"{P1}\"=\"\"\n") + Product("P1", "\"C:\\\\NoBraces\"") +
                   Product("{P1}", s60)
            << QStringList{s60Folder, s60Folder} << QString();
        // {A} has its location only in a subkey, {B} has none, {C} an empty one and {E} no
        // uninstall key; only {D} counts.
        QTest::newRow("products without a location")
            << QByteArray("win32")
            << Key(Nokia + "S60", "@=\"\"\n\"{A}\"=\"\"\n\"{B}\"=\"\"\n\"{C}\"=\"\"\n\"{D}\"=\"\"\n\"{E}\"=\"\"\n") +
                   Key(Uninstall + "{A}\\\\Sub", "\"InstallLocation\"=\"C:\\\\A\"\n") +
                   Key(Uninstall + "{B}", "\"DisplayName\"=\"SDK\"\n") + Product("{C}", "\"\"") + Product("{D}", s60)
            << QStringList{s60Folder} << QString();
        // An expandable str(2) location is taken as stored, %ProgramFiles% unexpanded and not
        // mapped to a drive; the typed hex form, continued on a second line, still yields the
        // prefix's Sdk folder.
        QTest::newRow("string forms of the location")
            << QByteArray("win32")
            << Key(Nokia + "S60", "@=\"\"\n\"{A}\"=\"\"\n\"{B}\"=\"\"\n") +
                   Product("{A}", "str(2):\"%ProgramFiles%\\\\Sdk\"") +
                   Product("{B}", "hex(1):43,00,3a,00,5c,00,\\\n  53,00,64,00,6b,00,00,00,78,00")
            << QStringList{u"%ProgramFiles%/Sdk/"_s, u"<prefix>/dosdevices/c:/Sdk/"_s} << QString();
        // The key line missing its bracket takes {B} with it rather than adding it to S60, and the
        // stray-byte and unterminated lines under T60 lose only themselves, so {D} after them is
        // kept.
        QTest::newRow("damaged lines cost only themselves")
            << QByteArray("win32")
            << Key(Nokia + "S60", "@=\"\"\n\"{A}\"=\"\"\n") + "[Software\\\\Nokia\\\\S60\\\\Broken\n\"{B}\"=\"\"\n" +
                   Key(Nokia + "T60", "@=\"\"\n\x01\xff=\"\n\"{C}\"=\"unterminated\n\"{D}\"=\"\"\n") +
                   Product("{A}", "\"C:\\\\A\"") + Product("{B}", "\"C:\\\\B\"") + Product("{C}", "\"C:\\\\C\"") +
                   Product("{D}", "\"C:\\\\D\"")
            << QStringList{u"<prefix>/dosdevices/c:/A/"_s, u"<prefix>/dosdevices/c:/D/"_s} << QString();
        // Uninstall keys with no SDK entry pointing at them give nothing.
        QTest::newRow("no SDK entries") << QByteArray("win32") << Product("{P1}", s60) << QStringList() << QString();
        // The dword location of {B} throws; {A}'s folder, added before, stays in the list, and {C}
        // is never reached.
        QTest::newRow("a location that is no string ends discovery")
            << QByteArray("win32")
            << Key(Nokia + "S60", "@=\"\"\n\"{A}\"=\"\"\n\"{B}\"=\"\"\n\"{C}\"=\"\"\n") + Product("{A}", s60) +
                   Product("{B}", "dword:00000001") + Product("{C}", s60)
            << QStringList{s60Folder} << u"Invalid data type for 'InstallLocation'"_s;
    }
    // The list is compared after the catch, so a thrown Error still leaves what was found before
    // it.
    void discovery()
    {
        QFETCH(QByteArray, arch);
        QFETCH(QByteArray, keys);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);

        const Prefix prefix(arch, keys);
        QStringList sdkList;
        QString thrown;
        try {
            DiscoverSdks(prefix.Path(), sdkList);
        } catch (const Error& e) {
            thrown = e.Message();
        }
        QCOMPARE(thrown, error);
        // The placeholder is filled only after the run, with the same path string the prefix
        // reported.
        expected.replaceInStrings(u"<prefix>"_s, prefix.Path());
        QCOMPARE(sdkList, expected);
    }

    // A missing folder and one without system.reg both give an empty list and no exception; an
    // uncaught Error here would fail the test.
    void noPrefix()
    {
        QTemporaryDir dir;
        QStringList sdkList;
        DiscoverSdks(dir.filePath(u"missing"_s), sdkList);
        DiscoverSdks(dir.path(), sdkList); // a prefix folder without system.reg
        QCOMPARE(sdkList, QStringList());
    }

    // WINEPREFIX when set, else Wine's default below HOME; no prefix at all without a home, so
    // nothing is read from the file system's root.
    void prefixFolder_data()
    {
        // As in the other tables, this marker stands for a variable that is not set.
        const QString unset = u"(unset)"_s;
        QTest::addColumn<QString>("winePrefix");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("prefix");
        // A set WINEPREFIX is used as it stands, even with HOME unset.
        QTest::newRow("set") << u"/srv/wine/sdk"_s << unset << u"/srv/wine/sdk"_s;
        // An empty WINEPREFIX counts as unset, so HOME/.wine is used.
        QTest::newRow("empty") << QString() << u"/home/u"_s << u"/home/u/.wine"_s;
        QTest::newRow("unset") << unset << u"/home/u"_s << u"/home/u/.wine"_s;
        QTest::newRow("no home") << unset << unset << QString();
        // A relative HOME gives no prefix at all, like a missing one.
        QTest::newRow("relative home") << QString() << u"home"_s << QString();
    }
    // Discovery on the returned folder must give nothing, including on the empty string of the
    // no-home rows.
    void prefixFolder()
    {
        QFETCH(QString, winePrefix);
        QFETCH(QString, home);
        QFETCH(QString, prefix);
        // Both variables are restored when the ScopedVariables leave scope at the end of the row.
        const ScopedVariable wine("WINEPREFIX", TableValue(winePrefix));
        const ScopedVariable homeVariable("HOME", TableValue(home));
        QCOMPARE(WinePrefixFolder(), prefix);
        QStringList sdkList;
        DiscoverSdks(WinePrefixFolder(), sdkList);
        QCOMPARE(sdkList, QStringList());
    }
};

ZENTRI_TEST(SdkDiscoveryTest)
#include "SdkDiscoveryTest.moc"
