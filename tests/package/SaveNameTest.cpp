// Saves of plugins with odd names, of packages at the size the open takes, and over what ended
// saves left in the plugin folder: a package that saves always opens back, and a save that fails
// leaves nothing behind.
#include "base/Error.h"
#include "package/PackageLimits.h"
#include "package/PluginDescriptor.h"
#include "platform/TemporaryFile.h"
#include "support/FlowFixture.h"
#include "support/TestRegistry.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

class SaveNameTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // the plugins folder, with its trailing "/"

    // Saves Demo's entries under the name and gives the error the save ended with: its refusal,
    // shown in the error box, or the failure it threw; empty when the package was written.
    QString SaveError(const QString& name, const QString& description = u"Demo"_s)
    {
        Window w;
        w.header = Demo();
        w.header.packageName = name;
        w.header.description = description;
        w.entries.Append(Tone());
        SaveOutcome outcome;
        try {
            outcome = w.Save(m_folder);
        } catch (const Error& e) {
            return e.Message();
        }
        if (outcome.kind == SaveOutcome::Kind::Written)
            return QString();
        if (outcome.kind != SaveOutcome::Kind::Refused || w.prompts.errors != QStringList{outcome.refusal.message})
            return u"not refused in the error box: "_s + Ended(outcome).join(u" | "_s);
        return outcome.refusal.message;
    }

private slots:
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    // The open skips entries whose names start with a drive letter; a plugin whose descriptor
    // would be such an entry is refused before its folder is made.
    void namesTheOpenSkipsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("drive letter") << u"a:b"_s;
        QTest::newRow("drive alone") << u"Z:"_s;
        QTest::newRow("cyrillic letter") << u"я:заметки"_s;
    }
    void namesTheOpenSkipsAreRefused()
    {
        QFETCH(QString, name);
        QCOMPARE(SaveError(name),
                 u"Недопустимое имя плагина: «%1». Пакет с файлом «%1.plg» редактор не откроет."_s.arg(name));
        QCOMPARE(Files(m_folder), QStringList());
    }

    // Every name that saves opens back to the same plugin, and nothing but the package stays.
    void oddNamesOpenBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << u"  my plugin  "_s;
        QTest::newRow("cyrillic") << u"Мой плагин"_s;
        QTest::newRow("dots") << u"v1.2..3."_s;
        QTest::newRow("leading dash") << u"-rf"_s;
        QTest::newRow("digit and colon") << u"1:2"_s;
        QTest::newRow("colon later") << u"ab:c"_s;
        // 251 bytes: the descriptor's name then takes all 255 a file name may have.
        QTest::newRow("251 bytes") << QString(251, u'n');
        QTest::newRow("251 bytes cyrillic") << QString(125, u'ж') + u'n';
        // The opens folder inside this plugins folder (a portable copy's temp/).
        QTest::newRow("opens folder") << u"temp"_s;
    }
    void oddNamesOpenBack()
    {
        QFETCH(QString, name);
        Window saving;
        saving.header = Demo();
        saving.header.packageName = name;
        saving.entries.Append(Tone());
        saving.entries.Append(Second());
        saving.Save(m_folder);
        QCOMPARE(saving.prompts.messages, QStringList{u"Готово!"_s});
        const QString folder = m_folder + name + u'/';
        QCOMPARE(Files(folder), QStringList{name + u".zrk"_s});

        Window opening;
        opening.Open(folder + name + u".zrk"_s, m_folder);
        QCOMPARE(opening.prompts.messages, QStringList());
        QCOMPARE(opening.header.packageName, name);
        QCOMPARE(opening.header.uidDigits, Demo().uidDigits);
        QCOMPARE(opening.entries.Entries(), (QList<TweakEntry>{Tone(), Second()}));
    }

    // A name that fits as a folder but not with ".plg" after it: the save fails with the
    // system's reason and takes back the folder it made.
    void failedSaveLeavesNoFolder_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("252 bytes") << 252;
        QTest::newRow("255 bytes") << 255;
    }
    void failedSaveLeavesNoFolder()
    {
        QFETCH(int, length);
        const QString name(length, u'n');
        const QString error = SaveError(name);
        QVERIFY2(error.endsWith(u"File name too long"_s), qPrintable(error));
        QCOMPARE(Files(m_folder), QStringList());
    }

    // What killed saves left is removed by the next save of the plugin; a write still going on
    // (its file locked) and the user's own files stay, whatever they are called.
    void leftoversOfEndedSavesAreRemoved()
    {
        const QString folder = m_folder + u"Demo/"_s;
        QVERIFY(QDir().mkpath(folder));
        const QStringList leftovers{
            u".zentri-0123456789az.tmp"_s,
            u".Demo.plg.1x2y3z4w5v6u7.tmp"_s,
            u".fac12345.cre.k3.tmp"_s,
            u"Demo.zrk.part"_s,
            u"Demo.plg"_s,
            u"facABCDE.cre"_s,
            u"fac0beef.cre"_s,
        };
        const QStringList kept{
            u".zentri-0123456789AZ.tmp"_s, // not the shape of our names
            u".zentri-short.tmp"_s,
            u".Other.plg.k3.tmp"_s, // another plugin's name
            u"fac123.cre"_s,        // not five digits
            u"12345.cre"_s,         // the SDK converter's output
            u"notes.txt"_s,
            u"Demo.zrk.bak"_s,
        };
        for (const QString& name : leftovers + kept)
            PutBytes(folder + name, "x");
        // A write of another program in this folder, still going on.
        const QString running = u".zentri-runningwrite.tmp"_s;
        PutBytes(folder + running, "x");
        const int fd = ::open(QFile::encodeName(folder + running).constData(), O_RDONLY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);

        SavePlugin(m_folder, Demo(), {Tone()});
        ::close(fd);
        QStringList expected = kept + QStringList{running, u"Demo.zrk"_s};
        expected.sort();
        QStringList files = Files(folder);
        files.sort();
        QCOMPARE(files, expected);
    }

    // A write's temporary file is of the shape the cleanup knows, short whatever the target's name.
    void temporaryNamesAreShortAndKnown()
    {
        const QString name = TemporaryFileName();
        QCOMPARE(name.size(), 24);
        QVERIFY(IsTemporaryFileName(name));
        QVERIFY(name != TemporaryFileName());
    }

    // The open refuses a package whose file, or whose files together, pass its limits; the save
    // refuses to write such a package, told by the sizes it is about to write.
    void oversizeAtTheLimit_data()
    {
        const std::uint64_t limit = kMaxPluginFileSize;
        QTest::addColumn<quint64>("descriptor");
        QTest::addColumn<quint64>("repository");
        QTest::addColumn<QString>("reason");
        QTest::newRow("small") << quint64(100) << quint64(200) << QString();
        QTest::newRow("descriptor at the limit") << quint64(limit) << quint64(0) << QString();
        QTest::newRow("together at the limit")
            << quint64(limit / 2) << quint64(kMaxPackageSize - limit / 2) << QString();
        QTest::newRow("descriptor past") << quint64(limit + 1) << quint64(0)
                                         << u"файл «Demo.plg» в нём занимал бы 268435457 байт, а редактор "
                                            u"открывает файлы не больше 268435456 байт"_s;
        QTest::newRow("repository past") << quint64(10) << quint64(limit + 1)
                                         << u"файл «fac12345.cre» в нём занимал бы 268435457 байт, а редактор "
                                            u"открывает файлы не больше 268435456 байт"_s;
        QTest::newRow("together past") << quint64(limit / 2) << quint64(kMaxPackageSize - limit / 2 + 1)
                                       << u"его файлы вместе занимали бы 268435457 байт, а редактор открывает "
                                          u"пакеты не больше 268435456 байт"_s;
    }
    void oversizeAtTheLimit()
    {
        QFETCH(quint64, descriptor);
        QFETCH(quint64, repository);
        QFETCH(QString, reason);
        QCOMPARE(OversizeReason({{u"Demo.plg"_s, descriptor}, {u"fac12345.cre"_s, repository}}), reason);
    }

    // The size the save checks is the size the descriptor has on disk, breaks and NULs removed.
    void descriptorSizeIsTheWrittenSize_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("plain") << u"Demo"_s << u"Описание"_s;
        QTest::newRow("breaks and NULs") << u"a\r\nb"_s << u"x\ny\rz"_s + QChar(u'\0');
        QTest::newRow("empty") << QString() << QString();
    }
    void descriptorSizeIsTheWrittenSize()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        const QString path = m_folder + u"Demo.plg"_s;
        WriteDescriptor(path, title, description, u"fac12345"_s);
        QCOMPARE(DescriptorSize(title, description, u"fac12345"_s), quint64(QFileInfo(path).size()));
    }

    // A description whose descriptor would pass the open's limit by one byte is refused before
    // anything is written; its message does not echo the description.
    void descriptionPastTheLimitIsRefused()
    {
        const std::uint64_t rest = DescriptorSize(Demo().title, QString(), u"fac12345"_s);
        QString description(static_cast<qsizetype>((kMaxPluginFileSize - rest) / 2 + 1), u'd');
        const QString error = SaveError(u"Demo"_s, description);
        description.clear();
        QVERIFY2(error.startsWith(u"Плагин не сохранён: редактор не откроет пакет «"_s), qPrintable(error));
        QVERIFY(error.contains(u"файл «Demo.plg» в нём занимал бы 268435458 байт"_s));
        QCOMPARE(Files(m_folder), QStringList());
    }

    // A name of a million characters is refused with a message of a readable length.
    void hugeNameGivesShortMessage()
    {
        const QString name = QString(500'000, u'a') + u'/' + QString(500'000, u'b');
        const QString error = SaveError(name);
        QVERIFY2(error.size() < 300, qPrintable(error.left(400)));
        QVERIFY(error.startsWith(u"Недопустимое имя файла: «aaa"_s));
        QVERIFY(error.endsWith(u"bbb»."_s));
        QCOMPARE(Files(m_folder), QStringList());
    }
};

ZENTRI_TEST(SaveNameTest)
#include "SaveNameTest.moc"
