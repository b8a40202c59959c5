// A text repository source read as UTF-8 bytes still counts UTF-16 units as the phone does: in the
// columns of messages, in the lengths of strings, in the digit pairs of binary values; and a
// UTF-16LE source with pairs or lone surrogates makes what its units make.
#include "base/Error.h"
#include "base/Utf16Le.h"
#include "repository/AnyRepositoryFileWriter.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryTextParser.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/SourceRefusal.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

constexpr std::uint32_t kUid = 0x101F8766;

QByteArray Main(const QString& lines)
{
    return (u"cenrep\nversion 1\n[platsec]\n[main]\n"_s + lines).toUtf8();
}

// The same text as UTF-16LE after its mark, lines ended by CR LF; a lone surrogate put in where
// the text has "@".
QByteArray Utf16(const QString& text, char16_t lone = 0)
{
    QString units = text;
    units.replace(u"\n"_s, u"\r\n"_s);
    if (lone != 0)
        units.replace(u'@', QChar(lone));
    return QByteArray("\xFF\xFE") + Utf16LeBytes(units);
}

// The file of one setting with meta 0 and no policies, the defaults always fail.
AnyRepositoryFile OneSetting(const Setting::Value& value)
{
    const QByteArray fail = PolicyPackage(0);
    AnyRepositoryFile f;
    f.uids = {repository_file::kDirectFileStoreUid, 0, repository_file::kCentralRepositoryUid};
    f.streamPosition = repository_file::kStreamPosition;
    f.version = 1;
    f.repositoryUid = kUid;
    f.defaultReadPolicy = fail;
    f.defaultWritePolicy = fail;
    f.settings = {{1, 0, value}};
    return f;
}

} // namespace

class RepositoryTextUnitsTest : public QObject
{
    Q_OBJECT

private slots:
    void makes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<AnyRepositoryFile>("file");
        const QString pairs = u"cenrep\nversion 1\n[platsec]\n[main]\n1 string \"😀\\😀\" 0\n"_s;
        QTest::newRow("surrogate pairs, one escaped") << pairs.toUtf8() << OneSetting(u"😀😀"_s);
        QTest::newRow("surrogate pairs in UTF-16LE") << Utf16(pairs) << OneSetting(u"😀😀"_s);
        QTest::newRow("lone surrogate in UTF-16LE kept as its bytes")
            << Utf16(u"cenrep\nversion 1\n[platsec]\n[main]\n1 string \"a@\" 0\n"_s, 0xD800)
            << OneSetting(QByteArray("a\0\0\xD8", 4));
        // Two units make room for four bytes: the second three-byte character does not fit.
        QTest::newRow("string8 cut at twice its units")
            << Main(u"1 string8 \"中中\" 0\n"_s) << OneSetting(QByteArray("\xE4\xB8\xAD"));
        QTest::newRow("CR LF at the very end after an int") << Main(u"1 int 5\r\n"_s) << OneSetting(5);
        QTest::newRow("CR LF at the very end after a bare string")
            << Main(u"1 string abc\r\n"_s) << OneSetting(u"abc"_s);
        QTest::newRow("binary pair with a lone first digit")
            << Main(u"1 binary 0g\n"_s) << OneSetting(QByteArray(1, 0));
        QTest::newRow("two byte order marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + Main(u"1 int 5\n"_s) << OneSetting(5);
        QTest::newRow("spaces beyond ASCII")
            << u"cenrep\u00A0version 1\u2028[platsec]\u3000[main]\n1\u3000int 5"_s.toUtf8() << OneSetting(5);
    }
    void makes()
    {
        QFETCH(QByteArray, text);
        QFETCH(AnyRepositoryFile, file);
        QCOMPARE(CompileRepositorySource(text, kUid, 1, u"t.txt"_s),
                 AnyRepositoryFileBytes(file, DeletedCount::EveryVersion));
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // Units 0 Ж, then the pair's high and low surrogates: the column of the first unit that is no digit.
        QTest::newRow("binary digit after a two-byte and inside a four-byte character")
            << Main(u"1 binary 0Ж😀00\n"_s) << u"t.txt:5:12: ожидалась шестнадцатеричная цифра"_s;
        QTest::newRow("binary pair ending inside a four-byte character")
            << Main(u"1 binary 0😀0\n"_s) << u"t.txt:5:12: ожидалась шестнадцатеричная цифра"_s;
        QTest::newRow("binary digits counted in units")
            << Main(u"1 binary 😀0\n"_s) << u"t.txt:5:10: нечётное число шестнадцатеричных цифр двоичного значения"_s;
        QTest::newRow("mask followed by a four-byte character")
            << u"cenrep\nversion 1\n[defaultmeta]\n0\n0x100 mask😀 = 1\n"_s.toUtf8()
            << u"t.txt:5:12: ожидался знак = после mask"_s;
        QTest::newRow("column after two- and four-byte characters")
            << Main(u"1 string \"Жж😀\" 0 cap_rd=x\n"_s) << u"t.txt:5:26: неизвестная возможность «x»"_s;
        QTest::newRow("string length in units") << Main(u"1 string \""_s + u"😀"_s.repeated(512) + u"a\"\n"_s)
                                                << u"t.txt:5:10: строка длиннее 1024 знаков UTF-16: 1025"_s;
        QTest::newRow("string8 with a lone surrogate of UTF-16LE")
            << Utf16(u"cenrep\nversion 1\n[platsec]\n[main]\n1 string8 \"a@\"\n"_s, 0xD800)
            << u"t.txt:5:11: string8 с непарным суррогатом UTF-16"_s;
        QTest::newRow("high key a digit beyond ASCII")
            << u"cenrep\nversion 1\n[defaultmeta]\n0\n0x100 ３ 0\n"_s.toUtf8()
            << u"t.txt:5:7: ожидался верхний ключ диапазона"_s;
        QTest::newRow("three byte order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF") + Main(QString())
                                                << u"t.txt:1:1: ожидалось слово cenrep"_s;
    }
    void refuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QCOMPARE(SourceRefusal(text, kUid), message);
    }
};

ZENTRI_TEST(RepositoryTextUnitsTest)
#include "RepositoryTextUnitsTest.moc"
