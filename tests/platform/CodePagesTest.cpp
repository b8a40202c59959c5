// Telling well-formed UTF-8 from bytes that only look like it: the test behind reading an
// archive entry's 8-bit name as UTF-8.
#include "platform/CodePages.h"

#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

class CodePagesTest : public QObject
{
    Q_OBJECT

private slots:
    void validUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("ASCII with NUL") << QByteArray("a\0b", 3) << true;
        QTest::newRow("two to four bytes") << u"Ёж ★ 😀"_s.toUtf8() << true;
        QTest::newRow("byte order mark") << QByteArray::fromHex("efbbbf41") << true;
        QTest::newRow("noncharacter U+FFFF") << QByteArray::fromHex("efbfbf") << true;
        QTest::newRow("last code point U+10FFFF") << QByteArray::fromHex("f48fbfbf") << true;
        QTest::newRow("overlong two bytes") << QByteArray::fromHex("c0af") << false;
        QTest::newRow("overlong three bytes") << QByteArray::fromHex("e080af") << false;
        QTest::newRow("overlong four bytes") << QByteArray::fromHex("f08080af") << false;
        QTest::newRow("high surrogate") << QByteArray::fromHex("eda080") << false;
        QTest::newRow("low surrogate") << QByteArray::fromHex("edbfbf") << false;
        QTest::newRow("past U+10FFFF") << QByteArray::fromHex("f4908080") << false;
        QTest::newRow("lead byte F5") << QByteArray::fromHex("f5808080") << false;
        QTest::newRow("lone continuation byte") << QByteArray::fromHex("4180") << false;
        QTest::newRow("cut short at the end") << QByteArray::fromHex("41e282") << false;
        QTest::newRow("cut short before ASCII") << QByteArray::fromHex("e28241") << false;
        QTest::newRow("OEM bytes") << QByteArray::fromHex("97e3a6aea9") << false;
        // Runs of ASCII are passed in blocks: what follows a block, or ends inside one, still counts.
        const QByteArray fifteen(15, 'a');
        QTest::newRow("continuation byte ending a block") << fifteen + QByteArray::fromHex("80") << false;
        QTest::newRow("character across blocks") << fifteen + u"😀Ё"_s.toUtf8() + fifteen << true;
        QTest::newRow("surrogate after a block") << fifteen + 'a' + QByteArray::fromHex("eda080") << false;
        QTest::newRow("four bytes cut short after a block") << fifteen + 'a' + QByteArray::fromHex("f09f98") << false;
        QTest::newRow("two bytes then a lone lead") << QByteArray::fromHex("d081c2") << false;
    }
    void validUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(IsValidUtf8(bytes), valid);
    }
};

ZENTRI_TEST(CodePagesTest)
#include "CodePagesTest.moc"
