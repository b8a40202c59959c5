// Saving and opening plugin packages: round trips over generated plugins, and what each failure
// leaves on disk and in the tweak list.
#include "archive/ZipArchive.h"
#include "base/Error.h"
#include "package/PackageOpen.h"
#include "package/PackageSave.h"
#include "package/PluginDescriptor.h"
#include "platform/FolderLock.h"
#include "platform/FolderTree.h"
#include "repository/RepositoryFileWriter.h"
#include "support/FlowFixture.h"
#include "support/GeneratedPlugins.h"
#include "support/RepositoryFileRecords.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// A progress that notes at each report whether the open has extracted the repository file and
// whether the package has replaced the plugin, and cancels at the report cancelAt (counted from
// 1; 0: never).
class StageProgress final : public Progress
{
public:
    bool Advance(qint64 done, qint64 total) override
    {
        reports.append({done, total});
        whole.append(extracted());
        replaced.append(replacedPlugin && replacedPlugin());
        return reports.size() != cancelAt;
    }
    void CancelNoLonger() override { cancelNoLongerAfter = reports.size(); }

    std::function<bool()> extracted;
    std::function<bool()> replacedPlugin;
    qsizetype cancelAt = 0;
    qsizetype cancelNoLongerAfter = -1; // the report after which the open said it runs to its end
    QList<std::pair<qint64, qint64>> reports;
    QList<bool> whole;
    QList<bool> replaced;
};

} // namespace

class PackageFlowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // the plugins folder, with its trailing "/"

private slots:
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    void roundTripOverGeneratedPlugins()
    {
        QRandomGenerator random(20261212);
        const QStringList names{u"plugin"_s, u"плагин"_s, u"名前"_s, u"temp"_s};
        for (int round = 0; round < 300; ++round) {
            Window saved;
            saved.header.title = Text(random);
            saved.header.description = Text(random);
            saved.header.uidDigits = QString::number(random.bounded(0x100000), 16).toUpper();
            saved.header.packageName = names[round % names.size()];
            const int count = random.bounded(1, 6);
            for (int i = 0; i < count; ++i)
                saved.entries.Append(Entry(random));
            const SaveOutcome written = saved.Save(m_folder);
            const QString package = m_folder + saved.header.packageName + u'/' + saved.header.packageName + u".zrk"_s;
            QCOMPARE(Ended(written), (QStringList{u"written"_s, package}));
            QCOMPARE(saved.prompts.messages, QStringList{u"Готово!"_s});
            QCOMPARE(saved.prompts.savedPackages, QStringList{package});

            Window opened;
            opened.entries.Append(Tone());
            QCOMPARE(Ended(opened.Open(package, m_folder)), QStringList{u"opened"_s});
            QCOMPARE(opened.prompts.messages, QStringList());
            QCOMPARE(opened.header, saved.header);
            QCOMPARE(opened.entries.Entries(), saved.entries.Entries());
            QCOMPARE(opened.mirror.lines, saved.mirror.lines);
            QCOMPARE(opened.editorClears, 1);
            // The plugin called "temp" (from round 3 on) keeps its package where the opens make
            // their folders; nothing else stays there.
            const QStringList left = round >= 3 ? QStringList{u"temp.zrk"_s} : QStringList();
            QCOMPARE(Files(m_folder + u"temp"_s), left);
        }
    }

    void savedPackageHoldsDescriptorThenRepositoryFile()
    {
        Window w;
        w.header = Demo();
        w.entries.Append(Tone());
        QCOMPARE(w.Save(m_folder).kind, SaveOutcome::Kind::Written);
        QCOMPARE(w.Save(m_folder).kind, SaveOutcome::Kind::Written); // a second save replaces the package
        QCOMPARE(Files(m_folder), QStringList{u"Demo"_s});
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});

        RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = m_folder + u"Demo/Demo.zrk"_s;
        zipArchive.OpenArchive();
        QCOMPARE(zipArchive.Directory().size(), 2);
        QCOMPARE(zipArchive.Directory()[0].storedName, u"Demo.plg"_s);
        QCOMPARE(zipArchive.Directory()[1].storedName, u"fac12345.cre"_s);
        QCOMPARE(zipArchive.Directory()[1].record.uncompressedSize, 523u);
    }

    void emptyListSavesNothing()
    {
        Window w;
        w.header = Demo();
        QCOMPARE(Ended(w.Save(m_folder)), QStringList{u"nothing to save"_s});
        QCOMPARE(Files(m_folder), QStringList());
        QCOMPARE(w.prompts.messages, QStringList());
    }

    // A refused entry is found before anything is written: the previous package stays as it was.
    // (A package that cannot be packed is in SaveFaultTest.)
    void failedSaveKeepsTheOldPackage_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("files");
        const QStringList package{u"Demo.zrk"_s};
        QTest::newRow("field that does not convert")
            << u"convert"_s << u"''1.5'' is not a valid integer value"_s << package;
        QTest::newRow("too many choices")
            << u"choices"_s << u"Твик 1 «Tone»: 46 вариантов выбора, а их может быть не больше 45."_s << package;
    }
    void failedSaveKeepsTheOldPackage()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(QStringList, files);
        Window w;
        w.header = Demo();
        w.entries.Append(Tone());
        QCOMPARE(w.Save(m_folder).kind, SaveOutcome::Kind::Written);
        const QString package = m_folder + u"Demo/Demo.zrk"_s;
        const QByteArray before = Bytes(package);

        TweakEntry bad = Tone();
        if (fault == u"convert"_s)
            bad.iMaxValue = u"1.5"_s;
        if (fault == u"choices"_s) {
            bad.iChoiceCount = u"46"_s;
            bad.iChoices.resize(46);
        }
        w.entries.Replace(0, bad);
        QCOMPARE(Ended(w.Save(m_folder)), (QStringList{u"refused"_s, u"error"_s, message, QString()}));
        QCOMPARE(w.prompts.errors, QStringList{message});
        QCOMPARE(Bytes(package), before);
        QCOMPARE(Files(m_folder + u"Demo"_s), files);
    }

    void appendModeAddsAfterTheExistingEntries()
    {
        Window saved;
        saved.header = Demo();
        saved.entries.Append(Tone());
        TweakEntry second = Tone();
        second.iKey = u"6"_s;
        saved.entries.Append(second);
        QCOMPARE(saved.Save(m_folder).kind, SaveOutcome::Kind::Written);
        const QString package = m_folder + u"Demo/Demo.zrk"_s;

        Window w;
        QCOMPARE(w.Open(package, m_folder).kind, OpenOutcome::Kind::Opened);
        w.header.title = u"changed"_s;
        QCOMPARE(w.Open(package, m_folder, true).kind, OpenOutcome::Kind::Opened);
        QCOMPARE(w.header, Demo()); // the header follows the package in both modes
        QCOMPARE(w.entries.Entries(), (QList<TweakEntry>{Tone(), second, Tone(), second}));
        QCOMPARE(w.mirror.lines.size(), 4);
        QCOMPARE(w.editorClears, 1);
    }

    // The save's question before it replaces a package already there: when it is asked, what the
    // plugin folder holds while it is asked, and what each answer leaves on disk.
    // answer: what the question answers; "none" saves without one, as the command line does.
    void askedBeforeReplacing_data()
    {
        QTest::addColumn<bool>("existing"); // a package of another plugin is there already
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("no package there") << false << u"no"_s << false << true;
        QTest::newRow("declined") << true << u"no"_s << true << false;
        QTest::newRow("allowed") << true << u"yes"_s << true << true;
        QTest::newRow("no question") << true << u"none"_s << false << true;
    }

    void askedBeforeReplacing()
    {
        QFETCH(bool, existing);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        const QString package = SavedPackagePath(m_folder, u"Demo"_s);
        QCOMPARE(package, m_folder + u"Demo/Demo.zrk"_s);
        if (existing) {
            PluginHeader other = Other();
            other.packageName = u"Demo"_s;
            QCOMPARE(SavePlugin(m_folder, other, {Second()}), package);
        }
        const QByteArray before = Bytes(package);

        Window w;
        w.header = Demo();
        w.entries.Append(Tone());
        QStringList askedFor;
        QStringList filesWhenAsked;
        FolderLock::Outcome secondHolder = FolderLock::Outcome::Locked;
        const MayReplacePackage mayReplace = [&](const QString& path) {
            askedFor.append(path);
            filesWhenAsked = Files(m_folder + u"Demo"_s);
            FolderLock other;
            secondHolder = other.Lock(m_folder + u"Demo"_s, 0);
            return answer == u"yes"_s;
        };
        const SaveOutcome outcome = w.Save(m_folder, answer == u"none"_s ? MayReplacePackage() : mayReplace);
        QCOMPARE(Ended(outcome), (written ? QStringList{u"written"_s, package} : QStringList{u"declined"_s}));

        QCOMPARE(askedFor, asked ? QStringList{package} : QStringList());
        if (asked) {
            // Asked with the folder held against other editors, before anything was written.
            QCOMPARE(filesWhenAsked, QStringList{u"Demo.zrk"_s});
            QCOMPARE(secondHolder, FolderLock::Outcome::Busy);
        }
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});
        QCOMPARE(w.prompts.messages, written ? QStringList{u"Готово!"_s} : QStringList());
        QVERIFY(w.prompts.errors.isEmpty());
        if (!written) {
            QCOMPARE(Bytes(package), before);
            return;
        }
        Window opened;
        opened.Open(package, m_folder);
        QCOMPARE(opened.header, Demo());
        QCOMPARE(opened.entries.Entries(), QList<TweakEntry>{Tone()});
    }

    // Every way of not finding the repository file shows one message, with the package and why
    // as its details, and changes nothing.
    void settingsFileNotFound_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QStringList>("entries"); // files packed, from the plugin folder
        QTest::addColumn<QString>("reason");
        const QString noDescriptor = u"в пакете нет описания плагина (файла «.plg»)"_s;
        const QString noSettings = u"в пакете нет файла настроек «%1», который называет описание плагина"_s;
        QTest::newRow("upper-case extension") << u"Demo.ZRK"_s << QStringList{u"Demo.plg"_s, u"fac12345.cre"_s}
                                              << u"имя пакета не оканчивается на «.zrk»"_s;
        QTest::newRow("no such file") << u"Gone.zrk"_s << QStringList() << u"такого файла нет"_s;
        QTest::newRow("no descriptor") << u"Demo.zrk"_s << QStringList{u"fac12345.cre"_s} << noDescriptor;
        QTest::newRow("upper-case descriptor")
            << u"Demo.zrk"_s << QStringList{u"Demo.PLG"_s, u"fac12345.cre"_s} << noDescriptor;
        QTest::newRow("no repository file")
            << u"Demo.zrk"_s << QStringList{u"Demo.plg"_s} << noSettings.arg(u"fac12345.cre"_s);
        QTest::newRow("descriptor pointing outside") << u"Demo.zrk"_s << QStringList{u"Out.plg"_s, u"fac12345.cre"_s}
                                                     << noSettings.arg(u"../src/fac12345.cre"_s);
    }
    void settingsFileNotFound()
    {
        QFETCH(QString, package);
        QFETCH(QStringList, entries);
        QFETCH(QString, reason);
        const QString source = m_folder + u"src/"_s;
        QDir().mkpath(source);
        WriteDescriptor(source + u"Demo.plg"_s, u"Demo"_s, u"Test"_s, u"fac12345"_s);
        QFile::copy(source + u"Demo.plg"_s, source + u"Demo.PLG"_s);
        WriteDescriptor(source + u"Out.plg"_s, u"Demo"_s, u"Test"_s, u"../src/fac12345"_s);
        WriteRepositoryFile(source + u"fac12345.cre"_s, u"12345"_s, {Tone()});
        if (!entries.isEmpty())
            PackFiles(source + package, source, entries);

        // The window's open and the companion's, which extracts into memory, judge alike.
        for (const bool inMemory : {false, true}) {
            Window w;
            w.inMemory = inMemory;
            w.entries.Append(Tone());
            const QString details = u"«%1»: %2."_s.arg(source + package, reason);
            QCOMPARE(Ended(w.Open(source + package, m_folder)),
                     (QStringList{u"refused"_s, u"notice"_s, u"Файл настроек не найден!"_s, details}));
            QCOMPARE(w.prompts.messages, QStringList{u"Файл настроек не найден!"_s});
            QCOMPARE(w.prompts.details, QStringList{u"«%1»: %2."_s.arg(source + package, reason)});
            QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
            QCOMPARE(w.editorClears, 0);
            QCOMPARE(QFile::exists(source + package), !entries.isEmpty());
            QVERIFY2(!QFile::exists(m_folder + u"temp"_s), "what the open extracted stays");
        }
    }

    // A package damaged on its way (cut short, a check sum or a data byte changed) is named as
    // damaged, with the file that is wrong; only a cut that leaves every file whole still opens.
    // Nothing of the plugin changes and nothing is left of the open.
    void damagedPackageIsNamedAsSuch_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("answer"); // to the file-failure prompt; -1: no prompt comes
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason"); // empty: the package opens
        QTest::addColumn<bool>("described"); // the descriptor was read before the open ended

        const int abort = int(FileFailureAnswer::Abort);
        const int ignore = int(FileFailureAnswer::Ignore);
        const QString damaged = u"Пакет повреждён!"_s;
        const QString cutIn = u"пакет обрезан: файл «%1» в нём обрывается на его конце"_s;
        const QString spoilt =
            u"данные файла «fac12345.cre» в нём испорчены: они не сходятся с его размером или контрольной суммой"_s;
        QTest::newRow("cut in the descriptor's data")
            << u"cut descriptor data"_s << abort << damaged << cutIn.arg(u"Demo.plg"_s) << false;
        const QString lost = u"у него нет оглавления (пакет обрезан или испорчен в конце), а в том, что от него "
                             u"осталось, нет файла настроек «fac12345.cre»"_s;
        QTest::newRow("cut in the repository file's header")
            << u"cut repository header"_s << -1 << damaged << lost << true;
        // A local header is taken only when the file is longer than the data it announces.
        QTest::newRow("cut early in the repository file's data")
            << u"cut repository data early"_s << -1 << damaged << lost << true;
        QTest::newRow("cut in the repository file's data, stopped")
            << u"cut repository data"_s << abort << damaged << cutIn.arg(u"fac12345.cre"_s) << false;
        QTest::newRow("cut in the repository file's data, skipped")
            << u"cut repository data"_s << ignore << damaged << cutIn.arg(u"fac12345.cre"_s) << true;
        QTest::newRow("cut in the directory") << u"cut directory"_s << -1 << QString() << QString() << true;
        QTest::newRow("cut to a few bytes") << u"cut start"_s << -1 << u"Invalid archive file. - Native error: 00035"_s
                                            << u"это не архив ZIP, или архив повреждён"_s << false;
        QTest::newRow("check sum flipped in both headers") << u"crc both"_s << abort << damaged << spoilt << false;
        QTest::newRow("check sum flipped in the local header") << u"crc local"_s << abort << damaged << spoilt << false;
        QTest::newRow("data byte flipped") << u"data"_s << abort << damaged << spoilt << false;
        QTest::newRow("data byte flipped, skipped") << u"data"_s << ignore << damaged << spoilt << true;
    }
    void damagedPackageIsNamedAsSuch()
    {
        QFETCH(QString, damage);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QFETCH(bool, described);
        const QString saved = SavePlugin(m_folder, Demo(), {Tone(), Second()});
        QByteArray bytes = Bytes(saved);
        // Where the two files and the directory lie: the descriptor first, then the repository file.
        RecordingPrompts packPrompts;
        ZipArchive zipArchive(packPrompts);
        zipArchive.FileName = saved;
        zipArchive.OpenArchive();
        QCOMPARE(zipArchive.Directory().size(), 2);
        const auto dataStart = [&](int i) {
            const qint64 header = zipArchive.Directory()[i].record.localHeaderOffset;
            const auto lengths = reinterpret_cast<const uchar*>(bytes.constData() + header + 26);
            return header + 30 + qFromLittleEndian<quint16>(lengths) + qFromLittleEndian<quint16>(lengths + 2);
        };
        const qint64 creHeader = zipArchive.Directory()[1].record.localHeaderOffset;
        const qint64 creData = dataStart(1);
        const qint64 creSize = zipArchive.Directory()[1].record.compressedSize;
        const qint64 directory = creData + creSize;
        zipArchive.CloseArchive();
        if (damage == u"cut descriptor data"_s)
            bytes.truncate(dataStart(0) + 3);
        else if (damage == u"cut repository header"_s)
            bytes.truncate(creHeader + 12);
        else if (damage == u"cut repository data early"_s)
            bytes.truncate(creData + creSize / 2);
        else if (damage == u"cut repository data"_s)
            bytes.truncate(creData + creSize - 10);
        else if (damage == u"cut directory"_s)
            bytes.truncate(directory + 20);
        else if (damage == u"cut start"_s)
            bytes.truncate(12);
        else if (damage == u"crc both"_s || damage == u"crc local"_s) {
            bytes[creHeader + 14] = char(bytes[creHeader + 14] ^ 0x01);
            // The central record of the repository file follows the descriptor's; its check sum at 16.
            const qint64 central = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
            if (damage == u"crc both"_s)
                bytes[central + 16] = char(bytes[central + 16] ^ 0x01);
        } else if (damage == u"data"_s) {
            bytes[creData + creSize / 2] = char(bytes[creData + creSize / 2] ^ 0x10);
        }
        const QString package = m_folder + u"Damaged.zrk"_s;
        PutBytes(package, bytes);
        // The window's open and the companion's, which extracts into memory, judge alike.
        for (const bool inMemory : {false, true}) {
            Window w;
            w.inMemory = inMemory;
            w.header = Other();
            w.entries.Append(Second());
            if (answer >= 0)
                w.prompts.answers = {FileFailureAnswer(answer)};
            const OpenOutcome outcome = w.Open(package, m_folder);
            QCOMPARE(w.prompts.questions.size(), answer >= 0 ? 1 : 0);
            QCOMPARE(w.prompts.messages, QStringList());
            QVERIFY2(!QFile::exists(m_folder + u"temp"_s), "what the open extracted stays");
            if (reason.isEmpty()) {
                QCOMPARE(Ended(outcome), QStringList{u"opened"_s});
                QCOMPARE(w.prompts.errors, QStringList());
                QCOMPARE(w.header, Demo());
                QCOMPARE(w.entries.Entries(), (QList<TweakEntry>{Tone(), Second()}));
                continue;
            }
            const QString details = u"«%1»: %2."_s.arg(package, reason);
            QCOMPARE(Ended(outcome), (QStringList{u"refused"_s, u"error"_s, message, details}));
            QCOMPARE(w.prompts.errors, QStringList{message});
            QCOMPARE(w.prompts.errorDetails, QStringList{details});
            QCOMPARE(w.header, described ? Demo() : Other());
            QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Second()});
            QCOMPARE(w.editorClears, 0);
        }
    }

    // The whole open reports how far it has got. A cancel at any stage, up to the last report
    // before the package replaces the plugin, leaves the header, the tweak list and the editor as
    // they were, and nothing of the open on disk; after it, the open runs to its end.
    void cancelAtEachStage_data()
    {
        QTest::addColumn<QString>("stage");
        for (const char* stage : {"while extracting", "as extraction ends", "first report after extraction",
                                  "second report after extraction", "half way from extraction to the replace",
                                  "last report before the replace", "after the replace"})
            QTest::newRow(stage) << QString::fromLatin1(stage);
    }
    void cancelAtEachStage()
    {
        QFETCH(QString, stage);
        // Large enough for the repository file to be decoded, and the entries taken, in several steps.
        const QString package = SavePlugin(m_folder, Demo(), QList<TweakEntry>(1500, Tone()));
        qint64 creSize = 0;
        {
            RecordingPrompts prompts;
            ZipArchive zipArchive(prompts);
            zipArchive.FileName = package;
            zipArchive.OpenArchive();
            creSize = zipArchive.Directory()[1].record.uncompressedSize;
        }
        const QString root = m_folder + u"temp/"_s;
        StageProgress progress;
        // Whether the open has the whole repository file in its working folder.
        progress.extracted = [&] {
            for (const QFileInfo& folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (QFileInfo(folder.filePath() + u"/fac12345.cre"_s).size() == creSize)
                    return true;
            }
            return false;
        };

        // An open that runs to its end: its reports go on after extraction up to the end of the bar.
        Window opened;
        progress.replacedPlugin = [&] { return opened.editorClears > 0; };
        QCOMPARE(opened.Open(package, m_folder, false, progress).kind, OpenOutcome::Kind::Opened);
        QCOMPARE(opened.entries.Count(), 1500);
        const qsizetype reports = progress.reports.size();
        const qsizetype extractedAt = progress.whole.indexOf(true) + 1;   // the first report with the file whole
        const qsizetype replacedAt = progress.replaced.indexOf(true) + 1; // the first report after the replace
        QVERIFY(extractedAt > 1);
        QVERIFY2(replacedAt - extractedAt >= 4, "the open reports too little after extraction");
        QVERIFY2(replacedAt > 0, "the open does not report while the list takes the entries");
        QCOMPARE(progress.cancelNoLongerAfter, replacedAt - 1); // no Cancel is offered from the replace on
        QVERIFY(progress.reports.constLast().first * 10 >= progress.reports.constLast().second * 9);
        for (qsizetype i = 1; i < reports; ++i)
            QVERIFY(progress.reports[i].first >= progress.reports[i - 1].first);

        const QHash<QString, qsizetype> at{
            {u"while extracting"_s, 1},
            {u"as extraction ends"_s, extractedAt},
            {u"first report after extraction"_s, extractedAt + 1},
            {u"second report after extraction"_s, extractedAt + 2},
            {u"half way from extraction to the replace"_s, (extractedAt + replacedAt) / 2},
            {u"last report before the replace"_s, replacedAt - 1},
            {u"after the replace"_s, replacedAt}};
        Window w;
        w.header = Other();
        w.entries.Append(Second());
        progress.replacedPlugin = [&] { return w.editorClears > 0; };
        progress.reports.clear();
        progress.cancelAt = at.value(stage);
        const OpenOutcome outcome = w.Open(package, m_folder, false, progress);
        QCOMPARE(outcome.kind,
                 stage == u"after the replace"_s ? OpenOutcome::Kind::Opened : OpenOutcome::Kind::Cancelled);
        QCOMPARE(w.prompts.messages, QStringList());
        QVERIFY2(!QFile::exists(root), "what the open extracted stays");
        if (stage == u"after the replace"_s) {
            QCOMPARE(progress.reports.size(), reports);
            QCOMPARE(w.header, Demo());
            QCOMPARE(w.entries.Entries(), opened.entries.Entries());
            QCOMPARE(w.mirror.lines, opened.mirror.lines);
            QCOMPARE(w.editorClears, 1);
            return;
        }
        QCOMPARE(progress.reports.size(), progress.cancelAt);
        QCOMPARE(w.header, Other());
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Second()});
        QCOMPARE(w.mirror.lines.size(), 1);
        QCOMPARE(w.editorClears, 0);
    }

    // A plugin packed with the machine's own zip, which stores Cyrillic names as raw UTF-8 without
    // saying so, opens with its name intact.
    void packageZippedOnLinux()
    {
        const QString source = m_folder + u"src/"_s;
        QDir().mkpath(source);
        WriteDescriptor(source + u"Чужой.plg"_s, u"Чужой"_s, u"Не наш"_s, u"fac0BEEF"_s);
        WriteRepositoryFile(source + u"fac0BEEF.cre"_s, u"0BEEF"_s, {Tone()});
        QProcess zip;
        zip.setWorkingDirectory(source);
        zip.start(u"zip"_s, {u"-q"_s, u"-9"_s, u"Чужой.zrk"_s, u"Чужой.plg"_s, u"fac0BEEF.cre"_s});
        if (!zip.waitForFinished() || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0)
            QSKIP("the zip tool is not available");

        Window w;
        w.Open(source + u"Чужой.zrk"_s, m_folder);
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(w.header, (PluginHeader{u"Чужой"_s, u"Не наш"_s, u"0BEEF"_s, u"Чужой"_s}));
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
    }

    void damagedRepositoryFileChangesNothing()
    {
        const QString source = m_folder + u"src/"_s;
        QDir().mkpath(source);
        WriteDescriptor(source + u"Demo.plg"_s, u"Demo"_s, u"Test"_s, u"fac12345"_s);
        QFile cre(source + u"fac12345.cre"_s);
        QVERIFY(cre.open(QIODevice::WriteOnly));
        cre.write(RepositoryFileBytes(u"12345"_s, {Tone()}).left(200));
        cre.close();
        PackFiles(source + u"Demo.zrk"_s, source, {u"Demo.plg"_s, u"fac12345.cre"_s});

        Window w;
        w.entries.Append(Tone());
        try {
            w.Open(source + u"Demo.zrk"_s, m_folder);
            QFAIL("opened");
        } catch (const Error& e) {
            QVERIFY2(e.Message().startsWith(u"Файл репозитория «"_s), qPrintable(e.Message()));
        }
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
        QCOMPARE(w.editorClears, 0);
        QCOMPARE(w.header, Demo()); // the descriptor was read before the repository file
    }

    // A link in the temp folder's place is removed, not followed: what it points to stays.
    void tempFolderThatIsALink()
    {
        Window saved;
        saved.header = Demo();
        saved.entries.Append(Tone());
        QCOMPARE(saved.Save(m_folder).kind, SaveOutcome::Kind::Written);
        const QString elsewhere = m_folder + u"elsewhere/"_s;
        QDir().mkpath(elsewhere);
        WriteDescriptor(elsewhere + u"keep.plg"_s, u"a"_s, u"b"_s, u"c"_s);
        QVERIFY(QFile::link(elsewhere, m_folder + u"temp"_s));

        RecordingPrompts prompts;
        DeleteFolderTree(m_folder + u"temp/"_s, prompts);
        QCOMPARE(Files(elsewhere), QStringList{u"keep.plg"_s});

        Window w;
        w.Open(m_folder + u"Demo/Demo.zrk"_s, m_folder);
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
        QCOMPARE(Files(elsewhere), QStringList{u"keep.plg"_s});
        QVERIFY(!QFileInfo::exists(m_folder + u"temp"_s));
    }

    // A package that would unpack to far more than any plugin, in one file or in all of them
    // together, is refused before anything is extracted.
    void oversizedPackageIsRefused_data()
    {
        QTest::addColumn<QByteArray>("descriptorSize"); // as the central directory records them
        QTest::addColumn<QByteArray>("repositorySize");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file")
            << QByteArray::fromHex("00000040") << QByteArray::fromHex("0B020000")
            << u"Пакет «%1» не похож на плагин: файл «Demo.plg» в нём занимает 1073741824 байт."_s;
        QTest::newRow("together") << QByteArray::fromHex("0000000C") << QByteArray::fromHex("00000008")
                                  << u"Пакет «%1» не похож на плагин: его файлы вместе занимают 335544320 байт."_s;
    }
    void oversizedPackageIsRefused()
    {
        QFETCH(QByteArray, descriptorSize);
        QFETCH(QByteArray, repositorySize);
        QFETCH(QString, message);
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        QByteArray bytes = Bytes(package);
        const qsizetype first = bytes.indexOf(QByteArray::fromHex("504B0102"));
        const qsizetype second = bytes.indexOf(QByteArray::fromHex("504B0102"), first + 4);
        bytes.replace(first + 24, 4, descriptorSize);
        bytes.replace(second + 24, 4, repositorySize);
        PutBytes(package, bytes);

        Window w;
        w.entries.Append(Tone());
        QCOMPARE(Ended(w.Open(package, m_folder)),
                 (QStringList{u"refused"_s, u"error"_s, message.arg(package), QString()}));
        QCOMPARE(w.prompts.errors, QStringList{message.arg(package)});
        QVERIFY(!QFile::exists(m_folder + u"temp"_s));
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
    }

    void unsafePluginNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << u".."_s;
        QTest::newRow("this folder") << u"."_s;
        QTest::newRow("path") << u"a/b"_s;
        QTest::newRow("backslash") << u"a\\b"_s;
        QTest::newRow("mask") << u"my*"_s;
        QTest::newRow("empty") << QString();
    }
    void unsafePluginNamesAreRefused()
    {
        QFETCH(QString, name);
        Window w;
        w.header = Demo();
        w.header.packageName = name;
        w.entries.Append(Tone());
        const QString message = u"Недопустимое имя файла: «%1»."_s.arg(name);
        QCOMPARE(Ended(w.Save(m_folder)), (QStringList{u"refused"_s, u"error"_s, message, QString()}));
        QCOMPARE(w.prompts.errors, QStringList{message});
        QCOMPARE(Files(m_folder), QStringList());
        QCOMPARE(Files(m_folder + u".."_s).contains(u"Demo.zrk"_s), false);
    }

    void deleteFolderTreeReportsWhatStaysAndNeverFollowsLinks()
    {
        const QString tree = m_folder + u"tree/"_s;
        const QString outside = m_folder + u"outside/"_s;
        QDir().mkpath(tree + u"sub/.hidden"_s);
        QDir().mkpath(outside);
        WriteDescriptor(outside + u"keep.plg"_s, u"a"_s, u"b"_s, u"c"_s);
        WriteDescriptor(tree + u"sub/.hidden/f.plg"_s, u"a"_s, u"b"_s, u"c"_s);
        WriteDescriptor(tree + u"readonly.plg"_s, u"a"_s, u"b"_s, u"c"_s);
        QFile::setPermissions(tree + u"readonly.plg"_s, QFile::ReadOwner);
        QVERIFY(QFile::link(outside, tree + u"link-to-folder"_s));
        QVERIFY(QFile::link(outside + u"keep.plg"_s, tree + u"link-to-file"_s));

        RecordingPrompts prompts;
        DeleteFolderTree(tree, prompts);
        QCOMPARE(prompts.messages, QStringList());
        QVERIFY(!QFile::exists(tree));
        QCOMPARE(Files(outside), QStringList{u"keep.plg"_s});

        // A file that cannot be deleted: in a read-only folder, or, since root deletes from those,
        // marked immutable.
        QDir().mkpath(tree + u"locked"_s);
        WriteDescriptor(tree + u"locked/f.plg"_s, u"a"_s, u"b"_s, u"c"_s);
        const bool root = geteuid() == 0;
        if (root && QProcess::execute(u"chattr"_s, {u"+i"_s, tree + u"locked/f.plg"_s}) != 0)
            QSKIP("root deletes anything here, and chattr +i is not available");
        if (!root)
            QFile::setPermissions(tree + u"locked"_s, QFile::ReadOwner | QFile::ExeOwner);
        DeleteFolderTree(tree, prompts);
        if (root)
            QProcess::execute(u"chattr"_s, {u"-i"_s, tree + u"locked/f.plg"_s});
        else
            QFile::setPermissions(tree + u"locked"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(prompts.messages, QStringList{u"Could NOT delete "_s + tree + u"locked/f.plg"_s});
    }
};

ZENTRI_TEST(PackageFlowTest)
#include "PackageFlowTest.moc"
