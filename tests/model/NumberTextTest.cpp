// The integer and real text conversions: every accepted form, every failure and the boundaries.
#include "model/NumberText.h"

#include "base/Error.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace zentri;

class NumberTextTest : public QObject
{
    Q_OBJECT

private slots:
    void valueToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("decimal") << u"31"_s << 31LL;
        QTest::newRow("leading blank") << u" 31"_s << 31LL;
        QTest::newRow("several blanks and sign") << u"   -31"_s << -31LL;
        QTest::newRow("plus") << u"+31"_s << 31LL;
        QTest::newRow("leading zeros") << u"00031"_s << 31LL;
        QTest::newRow("0x") << u"0x1F"_s << 31LL;
        QTest::newRow("0X") << u"0X1F"_s << 31LL;
        QTest::newRow("dollar") << u"$1F"_s << 31LL;
        QTest::newRow("x") << u"x1f"_s << 31LL;
        QTest::newRow("X") << u"X1f"_s << 31LL;
        QTest::newRow("blank then 0x") << u" 0x1F"_s << 31LL;
        QTest::newRow("negative hex") << u"-$1F"_s << -31LL;
        QTest::newRow("negative 0x after sign") << u"-0x10"_s << -16LL;
        QTest::newRow("minimum") << u"-2147483648"_s << -2147483648LL;
        QTest::newRow("maximum") << u"2147483647"_s << 2147483647LL;
        QTest::newRow("all ones is -1") << u"0xFFFFFFFF"_s << -1LL;
        QTest::newRow("high bit") << u"0x80000000"_s << -2147483648LL;
        QTest::newRow("repository uid") << u"$fac12345"_s << qint64(qint32(0xFAC12345u));
        QTest::newRow("zeros before eight digits") << u"0x000FFFFFFFF"_s << -1LL;
        QTest::newRow("zero") << u"0"_s << 0LL;
        QTest::newRow("minus zero") << u"-0"_s << 0LL;
    }
    void valueToInt()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(qint64(ValueToInt(text)), value);
    }

    void valueToIntFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // the text as the error names it
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << u"  "_s << u"  "_s;
        QTest::newRow("trailing blank") << u"31 "_s << u"31 "_s;
        QTest::newRow("real") << u"1.5"_s << u"1.5"_s;
        QTest::newRow("sign only") << u"-"_s << u"-"_s;
        QTest::newRow("prefix only") << u"$"_s << u"$"_s;
        QTest::newRow("0x only") << u"0x"_s << u"$"_s;
        QTest::newRow("0x rewritten in the message") << u"0xZZ"_s << u"$ZZ"_s;
        QTest::newRow("0X kept in the message") << u"0XZZ"_s << u"0XZZ"_s;
        QTest::newRow("hex digit in decimal") << u"12a"_s << u"12a"_s;
        QTest::newRow("above maximum") << u"2147483648"_s << u"2147483648"_s;
        QTest::newRow("below minimum") << u"-2147483649"_s << u"-2147483649"_s;
        QTest::newRow("huge decimal") << u"99999999999999999999999"_s << u"99999999999999999999999"_s;
        QTest::newRow("ninth hex digit") << u"0x1FFFFFFFF"_s << u"$1FFFFFFFF"_s;
        QTest::newRow("two signs") << u"--1"_s << u"--1"_s;
        QTest::newRow("blank after sign") << u"- 1"_s << u"- 1"_s;
        QTest::newRow("tab is not a blank") << u"\t1"_s << u"\t1"_s;
        QTest::newRow("arabic-indic digit") << u"١"_s << u"١"_s;
        QTest::newRow("plugin uid too long") << u"$fac123456"_s << u"$fac123456"_s;
    }
    void valueToIntFails()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QVERIFY(!TryValueToInt(text));
        try {
            ValueToInt(text);
            QFAIL("converted");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"''"_s + shown + u"'' is not a valid integer value"_s);
        }
    }

    // The 64-bit reading the choice group sums with: the same syntax, a wider range.
    void valueToInt64_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("past 32 bits") << u"4294967296"_s << true << 4294967296LL;
        QTest::newRow("maximum") << u"9223372036854775807"_s << true << std::numeric_limits<qint64>::max();
        QTest::newRow("minimum") << u"-9223372036854775808"_s << true << std::numeric_limits<qint64>::min();
        QTest::newRow("above maximum") << u"9223372036854775808"_s << false << 0LL;
        QTest::newRow("32-bit pattern stays positive") << u"0xFFFFFFFF"_s << true << 4294967295LL;
        QTest::newRow("all ones is -1") << u"0xFFFFFFFFFFFFFFFF"_s << true << -1LL;
        QTest::newRow("seventeenth hex digit") << u"$1FFFFFFFFFFFFFFFF"_s << false << 0LL;
    }
    void valueToInt64()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const auto parsed = TryValueToInt64(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void valueToReal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("fraction") << u"1.5"_s << 1.5;
        QTest::newRow("negative") << u"-0.25"_s << -0.25;
        QTest::newRow("integer") << u"2"_s << 2.0;
        QTest::newRow("leading point") << u".5"_s << 0.5;
        QTest::newRow("trailing point") << u"5."_s << 5.0;
        QTest::newRow("exponent") << u"1e3"_s << 1000.0;
        QTest::newRow("signed exponent") << u"+2.5E-1"_s << 0.25;
        QTest::newRow("leading blank") << u" 7"_s << 7.0;
    }
    void valueToReal()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(ValueToReal(text), value);
    }

    void valueToRealFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("comma") << u"1,5"_s;
        QTest::newRow("trailing blank") << u"1.5 "_s;
        QTest::newRow("point only") << u"."_s;
        QTest::newRow("exponent without digits") << u"1e"_s;
        QTest::newRow("hex") << u"0x10"_s;
        QTest::newRow("infinity") << u"inf"_s;
        QTest::newRow("nan") << u"nan"_s;
        QTest::newRow("overflow") << u"1e400"_s;
    }
    void valueToRealFails()
    {
        QFETCH(QString, text);
        try {
            ValueToReal(text);
            QFAIL("converted");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"''"_s + text + u"'' is not a valid floating point value"_s);
        }
    }
};

ZENTRI_TEST(NumberTextTest)
#include "NumberTextTest.moc"
