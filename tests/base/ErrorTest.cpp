// The error box text and the bounds-checked byte cursor.
#include "base/Error.h"

#include "base/ByteReader.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

class ErrorTest : public QObject
{
    Q_OBJECT

private slots:
    void displayTextAddsFullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // Ending in apostrophes still gets the full stop added.
        QTest::newRow("apostrophes") << u"''x'' is not a valid integer value"_s
                                     << u"''x'' is not a valid integer value."_s;
        // Ending in an apostrophe takes no full stop here, while "a/" below does; together the two
        // rows pin both sides.
        QTest::newRow("apostrophe sorts before") << u"Failed to set data for ''"_s << u"Failed to set data for ''"_s;
        QTest::newRow("cyrillic") << u"Готово"_s << u"Готово."_s;
        QTest::newRow("full stop") << u"Access denied."_s << u"Access denied."_s;
        QTest::newRow("bang") << u"Готово!"_s << u"Готово!"_s;
        // A closing parenthesis counts as an ending, so nothing is added.
        QTest::newRow("parenthesis") << u"List index out of bounds (3)"_s << u"List index out of bounds (3)"_s;
        QTest::newRow("slash sorts after") << u"a/"_s << u"a/."_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void displayTextAddsFullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorDisplayText(message), shown);
    }

    void readerStopsAtTheEnd()
    {
        const QByteArray bytes = QByteArray::fromHex("0102030405");
        ByteReader in(bytes);
        // Reads are little-endian: bytes 01 02 03 04 give 0x04030201, which leaves one byte.
        QCOMPARE(in.U32(), 0x04030201u);
        QVERIFY(in.Ok());
        QCOMPARE(in.U16(), 0u); // one byte left: fails, yields zero
        QVERIFY(!in.Ok());
        QCOMPARE(in.U8(), 0u); // the failure is sticky
        // After the failure nothing counts as remaining, though one byte was never read.
        QCOMPARE(in.Remaining(), 0);
    }

    void readerRefusesOversizedAndNegativeSpans()
    {
        const QByteArray bytes(8, 'a');
        ByteReader in(bytes);
        // Asking for nine of eight bytes yields nothing and fails, rather than returning the eight
        // there are.
        QVERIFY(in.Bytes(9).isEmpty());
        QVERIFY(!in.Ok());

        ByteReader negative(bytes);
        QVERIFY(negative.Bytes(-1).isEmpty());
        QVERIFY(!negative.Ok());

        ByteReader seek(bytes);
        // Seeking to the very end is allowed; only a position past it fails.
        seek.Seek(8);
        QVERIFY(seek.Ok());
        seek.Seek(9);
        QVERIFY(!seek.Ok());
    }
};

ZENTRI_TEST(ErrorTest)
#include "ErrorTest.moc"
