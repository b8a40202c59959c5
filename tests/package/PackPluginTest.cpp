// The package made in memory for the companion's import against the one the editor's save writes:
// the same bytes, the files' times aside, and the same refusals.
#include "support/FlowFixture.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

Q_DECLARE_METATYPE(zentri::PluginHeader)
Q_DECLARE_METATYPE(zentri::TweakEntry)

namespace {

// The bytes with the DOS time and date of every local header and central record cleared.
QByteArray WithoutTimes(QByteArray bytes)
{
    for (const auto& [signature, at] : {std::pair{QByteArray("PK\3\4"), 10}, std::pair{QByteArray("PK\1\2"), 12}}) {
        for (qsizetype i = bytes.indexOf(signature); i >= 0; i = bytes.indexOf(signature, i + 4))
            bytes.replace(i + at, 4, QByteArray(4, '\0'));
    }
    return bytes;
}

} // namespace

class PackPluginTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void sameBytesAsTheSave_data()
    {
        QTest::addColumn<PluginHeader>("header");
        QTest::addColumn<int>("umask");
        QTest::newRow("Demo") << Demo() << 022;
        // Names stored in the OEM code page, and in UTF-8 with its flag.
        QTest::newRow("Cyrillic name") << PluginHeader{u"Плагин"_s, u"Описание"_s, u"12345"_s, u"Плагин"_s} << 022;
        QTest::newRow("name beyond the code pages") << PluginHeader{u"T"_s, u"D"_s, u"12345"_s, u"名前"_s} << 022;
        // Loose files their owner may not write are packed read-only.
        QTest::newRow("read-only files") << Demo() << 0277;
    }
    void sameBytesAsTheSave()
    {
        QFETCH(PluginHeader, header);
        QFETCH(int, umask);
        const QString folder = EmptiedFolder(m_dir);
        QVERIFY(!folder.isEmpty());
        TweakList entries;
        const QList<TweakChoice> choices{{u"Тихо"_s, u"1.5"_s}, {u"Громко"_s, u"-2e3"_s}};
        for (const TweakEntry& entry : {Tone(), Second(), WithChoices(u"253"_s, choices)})
            entries.Append(entry);
        // The plugin folder is made first: under a umask that takes its owner's write permission
        // the save could not make files in a folder of its own making (but as root).
        QVERIFY(QDir().mkpath(folder + header.packageName));
        const mode_t old = ::umask(static_cast<mode_t>(umask));
        RecordingPrompts prompts;
        const SaveOutcome saved = SavePackage(folder, header, entries, prompts);
        QList<QByteArray> pieces;
        const SaveOutcome packed = PackPlugin(header, entries.Entries(), u"out.zrk"_s, pieces);
        ::umask(old);
        QCOMPARE(saved.kind, SaveOutcome::Kind::Written);
        QCOMPARE(packed.kind, SaveOutcome::Kind::Written);
        QCOMPARE(packed.packagePath, u"out.zrk"_s);
        QCOMPARE(WithoutTimes(pieces.join()), WithoutTimes(Bytes(saved.packagePath)));
    }

    // What the save refuses before it writes anything, the package in memory refuses alike,
    // naming the package it was given.
    void sameRefusals_data()
    {
        QTest::addColumn<PluginHeader>("header");
        QTest::addColumn<QList<TweakEntry>>("entries");
        QTest::addColumn<QString>("message"); // <package> stands for the package named
        PluginHeader unsafe = Demo();
        unsafe.packageName = u"../x"_s;
        QTest::newRow("unsafe name") << unsafe << QList<TweakEntry>{Tone()} << u"Недопустимое имя файла: «../x»."_s;
        TweakEntry tooLong = Tone();
        tooLong.iDescription = QString(1025, u'x');
        QTest::newRow("text too long")
            << Demo() << QList<TweakEntry>{tooLong}
            << u"Твик 1 «Tone»: текст длиной 1025 знаков, а телефон загружает строки не длиннее 1024."_s;
        QTest::newRow("nothing to save") << Demo() << QList<TweakEntry>{} << QString();
    }
    void sameRefusals()
    {
        QFETCH(PluginHeader, header);
        QFETCH(QList<TweakEntry>, entries);
        QFETCH(QString, message);
        TweakList list;
        for (const TweakEntry& entry : entries)
            list.Append(entry);
        RecordingPrompts prompts;
        const QString folder = EmptiedFolder(m_dir);
        const SaveOutcome saved = SavePackage(folder, header, list, prompts);
        QList<QByteArray> pieces;
        const SaveOutcome packed = PackPlugin(header, entries, u"out.zrk"_s, pieces);
        QCOMPARE(packed.kind, saved.kind);
        QCOMPARE(packed.kind, message.isEmpty() ? SaveOutcome::Kind::NothingToSave : SaveOutcome::Kind::Refused);
        QCOMPARE(packed.refusal.message, message);
        QCOMPARE(saved.refusal.message, message);
        QVERIFY(pieces.isEmpty());
        QCOMPARE(Files(folder), QStringList());
    }
};

ZENTRI_TEST(PackPluginTest)
#include "PackPluginTest.moc"
