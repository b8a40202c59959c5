// Telling well-formed UTF-8 from bytes that only look like it: the test behind reading an
// archive entry's 8-bit name as UTF-8; and the code pages of 8-bit names, byte for byte.
#include "platform/CodePages.h"

#include "support/TestRegistry.h"

#include <QTest>
#include <QtEndian>
#include <iconv.h>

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
        // NUL is a valid one-byte character, so the check does not stop at a zero byte as a C
        // string would.
        QTest::newRow("ASCII with NUL") << QByteArray("a\0b", 3) << true;
        QTest::newRow("two to four bytes") << u"Ёж ★ 😀"_s.toUtf8() << true;
        // A leading byte order mark is an ordinary well-formed character, not a reason to reject
        // the name.
        QTest::newRow("byte order mark") << QByteArray::fromHex("efbbbf41") << true;
        // Noncharacters are still well-formed UTF-8; only the byte structure is judged.
        QTest::newRow("noncharacter U+FFFF") << QByteArray::fromHex("efbfbf") << true;
        QTest::newRow("last code point U+10FFFF") << QByteArray::fromHex("f48fbfbf") << true;
        // Overlong forms spend more bytes than the code point needs and are rejected even though
        // they decode.
        QTest::newRow("overlong two bytes") << QByteArray::fromHex("c0af") << false;
        QTest::newRow("overlong three bytes") << QByteArray::fromHex("e080af") << false;
        QTest::newRow("overlong four bytes") << QByteArray::fromHex("f08080af") << false;
        // Surrogate code points, D800 to DFFF, have no UTF-8 form of their own.
        QTest::newRow("high surrogate") << QByteArray::fromHex("eda080") << false;
        QTest::newRow("low surrogate") << QByteArray::fromHex("edbfbf") << false;
        QTest::newRow("past U+10FFFF") << QByteArray::fromHex("f4908080") << false;
        // A lead byte of F5 or above could only start a code point beyond U+10FFFF.
        QTest::newRow("lead byte F5") << QByteArray::fromHex("f5808080") << false;
        QTest::newRow("lone continuation byte") << QByteArray::fromHex("4180") << false;
        QTest::newRow("cut short at the end") << QByteArray::fromHex("41e282") << false;
        // The sequence needs two continuation bytes, but the second slot holds an ASCII byte.
        QTest::newRow("cut short before ASCII") << QByteArray::fromHex("e28241") << false;
        // Bytes of an 8-bit code page must fail the check, so that such a name is decoded by its
        // code page instead.
        QTest::newRow("OEM bytes") << QByteArray::fromHex("97e3a6aea9") << false;
        // Runs of ASCII are passed in blocks: what follows a block, or ends inside one, still counts.
        const QByteArray fifteen(15, 'a');
        // With fifteen bytes before it, the continuation byte sits at index 15, the last of a
        // sixteen-byte run.
        QTest::newRow("continuation byte ending a block") << fifteen + QByteArray::fromHex("80") << false;
        // The four-byte character starts at index 15 and so straddles index 16.
        QTest::newRow("character across blocks") << fifteen + u"😀Ё"_s.toUtf8() + fifteen << true;
        QTest::newRow("surrogate after a block") << fifteen + 'a' + QByteArray::fromHex("eda080") << false;
        QTest::newRow("four bytes cut short after a block") << fifteen + 'a' + QByteArray::fromHex("f09f98") << false;
        // D081 is a complete two-byte character, and the C2 after it is a lead with no
        // continuation before the end.
        QTest::newRow("two bytes then a lone lead") << QByteArray::fromHex("d081c2") << false;
    }
    void validUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(IsValidUtf8(bytes), valid);
    }

    // Every byte of both code pages is the character the system's converter makes of it, "?" for
    // one it does not define; and each character goes back to its byte.
    void codePagesAgreeWithTheSystemConverter_data()
    {
        QTest::addColumn<CodePage>("codePage");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("ANSI") << CodePage::Ansi << QByteArray("CP1251");
        QTest::newRow("OEM") << CodePage::Oem << QByteArray("CP866");
    }
    void codePagesAgreeWithTheSystemConverter()
    {
        QFETCH(CodePage, codePage);
        QFETCH(QByteArray, name);
        // iconv_open returns (iconv_t)-1 when the system cannot convert from this code page, and
        // the row is then skipped.
        const iconv_t cd = iconv_open("UTF-16LE", name.constData());
        if (cd == reinterpret_cast<iconv_t>(-1))
            QSKIP("the system has no converter for this code page");
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString decoded = DecodeCodePage(all, codePage);
        // Exactly one UTF-16 unit per byte: none is dropped or split.
        QCOMPARE(decoded.size(), 256);
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char out[4] = {};
            char* inAt = &in;
            char* outAt = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            // Calling iconv with null buffers resets the conversion state, so one byte's failure
            // cannot carry into the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const bool converted =
                iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1) && outLeft == 2;
            const char16_t expected = converted ? qFromLittleEndian<char16_t>(out) : u'?';
            QCOMPARE(decoded[b].unicode(), expected);
            // Undefined bytes all decode to "?", so of those only the byte '?' itself can be
            // expected to encode back to its own byte.
            if (expected != u'?' || b == '?')
                QCOMPARE(EncodeCodePage(QString(QChar(expected)), codePage), QByteArray(1, static_cast<char>(b)));
        }
        iconv_close(cd);
    }
};

ZENTRI_TEST(CodePagesTest)
#include "CodePagesTest.moc"
