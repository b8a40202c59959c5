// The integer and real text conversions: every accepted form, every failure and the boundaries.
#include "model/NumberText.h"

#include "base/Error.h"
#include "support/TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>
#include <QVariant>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zentri;

// Checks ValueToInt, TryValueToInt, TryValueToInt64 and ValueToReal on text. The throwing forms
// raise an Error whose message quotes the text between doubled single quotes.
class NumberTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a text that ValueToInt accepts, with its value held as qint64 so that negative
    // 32-bit results compare directly.
    void valueToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("decimal") << u"31"_s << 31LL;
        // Only spaces may lead the text, and a sign may follow them. The failing rows show that a
        // tab or a trailing blank is refused.
        QTest::newRow("leading blank") << u" 31"_s << 31LL;
        QTest::newRow("several blanks and sign") << u"   -31"_s << -31LL;
        QTest::newRow("plus") << u"+31"_s << 31LL;
        QTest::newRow("leading zeros") << u"00031"_s << 31LL;
        // Hex is written with 0x, 0X, $, x or X in front, and its digits may be either case. Every
        // prefix here reads 31.
        QTest::newRow("0x") << u"0x1F"_s << 31LL;
        QTest::newRow("0X") << u"0X1F"_s << 31LL;
        QTest::newRow("dollar") << u"$1F"_s << 31LL;
        QTest::newRow("x") << u"x1f"_s << 31LL;
        QTest::newRow("X") << u"X1f"_s << 31LL;
        QTest::newRow("blank then 0x") << u" 0x1F"_s << 31LL;
        // The sign comes before the hex prefix, so -$1F reads as minus 31 and -0x10 as minus 16.
        QTest::newRow("negative hex") << u"-$1F"_s << -31LL;
        QTest::newRow("negative 0x after sign") << u"-0x10"_s << -16LL;
        QTest::newRow("minimum") << u"-2147483648"_s << -2147483648LL;
        QTest::newRow("maximum") << u"2147483647"_s << 2147483647LL;
        // Hex reads as a 32-bit pattern, so eight F digits give -1 and 0x80000000 gives the
        // minimum. The same magnitudes written in decimal are refused.
        QTest::newRow("all ones is -1") << u"0xFFFFFFFF"_s << -1LL;
        QTest::newRow("high bit") << u"0x80000000"_s << -2147483648LL;
        QTest::newRow("repository uid") << u"$fac12345"_s << qint64(qint32(0xFAC12345u));
        // Leading zeros do not count toward the eight hex digits, so 0x000FFFFFFFF still reads as
        // -1.
        QTest::newRow("zeros before eight digits") << u"0x000FFFFFFFF"_s << -1LL;
        QTest::newRow("zero") << u"0"_s << 0LL;
        QTest::newRow("minus zero") << u"-0"_s << 0LL;
    }
    void valueToInt()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        // The 32-bit result is widened to qint64 to match the column.
        QCOMPARE(qint64(ValueToInt(text)), value);
    }

    // Each row is a refused text and the form in which the error message quotes it. The two differ
    // only where a lowercase 0x leads.
    void valueToIntFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // the text as the error names it
        // An empty text is refused as well, and the message then holds nothing between the quotes.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << u"  "_s << u"  "_s;
        QTest::newRow("trailing blank") << u"31 "_s << u"31 "_s;
        QTest::newRow("real") << u"1.5"_s << u"1.5"_s;
        QTest::newRow("sign only") << u"-"_s << u"-"_s;
        QTest::newRow("prefix only") << u"$"_s << u"$"_s;
        // A leading lowercase 0x is shown as $ in the message, so 0x alone appears as $ and 0xZZ
        // as $ZZ. An uppercase 0X is left as typed.
        QTest::newRow("0x only") << u"0x"_s << u"$"_s;
        QTest::newRow("0x rewritten in the message") << u"0xZZ"_s << u"$ZZ"_s;
        QTest::newRow("0X kept in the message") << u"0XZZ"_s << u"0XZZ"_s;
        QTest::newRow("hex digit in decimal") << u"12a"_s << u"12a"_s;
        // One past either 32-bit border in decimal is refused, although hex with eight digits
        // wraps instead.
        QTest::newRow("above maximum") << u"2147483648"_s << u"2147483648"_s;
        QTest::newRow("below minimum") << u"-2147483649"_s << u"-2147483649"_s;
        QTest::newRow("huge decimal") << u"99999999999999999999999"_s << u"99999999999999999999999"_s;
        // Nine significant hex digits exceed 32 bits and are refused, and the message shows the 0x
        // rewritten as $.
        QTest::newRow("ninth hex digit") << u"0x1FFFFFFFF"_s << u"$1FFFFFFFF"_s;
        QTest::newRow("two signs") << u"--1"_s << u"--1"_s;
        QTest::newRow("blank after sign") << u"- 1"_s << u"- 1"_s;
        // Only a space counts as a leading blank, and only ASCII digits count as digits.
        QTest::newRow("tab is not a blank") << u"\t1"_s << u"\t1"_s;
        QTest::newRow("arabic-indic digit") << u"١"_s << u"١"_s;
        QTest::newRow("plugin uid too long") << u"$fac123456"_s << u"$fac123456"_s;
    }
    void valueToIntFails()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // Both forms must refuse. TryValueToInt gives an empty optional and ValueToInt throws
        // Error, and QFAIL fails the row if ValueToInt returns instead.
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
        // Each row is a text, whether TryValueToInt64 accepts it, and its value, which is compared
        // only when the text is valid.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("past 32 bits") << u"4294967296"_s << true << 4294967296LL;
        QTest::newRow("maximum") << u"9223372036854775807"_s << true << std::numeric_limits<qint64>::max();
        QTest::newRow("minimum") << u"-9223372036854775808"_s << true << std::numeric_limits<qint64>::min();
        QTest::newRow("above maximum") << u"9223372036854775808"_s << false << 0LL;
        // Unlike the 32-bit reading, eight F digits stay positive: 0xFFFFFFFF gives 4294967295,
        // and only sixteen F digits give -1.
        QTest::newRow("32-bit pattern stays positive") << u"0xFFFFFFFF"_s << true << 4294967295LL;
        QTest::newRow("all ones is -1") << u"0xFFFFFFFFFFFFFFFF"_s << true << -1LL;
        // Seventeen significant hex digits exceed 64 bits and are refused.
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

    // Signs and decimal digits alone are read by a short way; these are its borders, each with
    // the 32-bit and the 64-bit reading (an invalid QVariant where the text is refused).
    void plainDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("int32");
        QTest::addColumn<QVariant>("int64");
        // An invalid QVariant marks a text that the reading in that column must refuse.
        const QVariant refused;
        QTest::newRow("nine digits") << u"999999999"_s << QVariant(999999999LL) << QVariant(999999999LL);
        QTest::newRow("ten digits") << u"1000000000"_s << QVariant(1000000000LL) << QVariant(1000000000LL);
        QTest::newRow("plus and maximum") << u"+2147483647"_s << QVariant(2147483647LL) << QVariant(2147483647LL);
        QTest::newRow("one above minimum") << u"-2147483647"_s << QVariant(-2147483647LL) << QVariant(-2147483647LL);
        // The 32-bit border applies to the magnitude: +2147483648 and 4294967295 exceed it, yet
        // both fit the 64-bit reading.
        QTest::newRow("plus past maximum") << u"+2147483648"_s << refused << QVariant(2147483648LL);
        QTest::newRow("32-bit pattern in decimal") << u"4294967295"_s << refused << QVariant(4294967295LL);
        QTest::newRow("largest ten digits") << u"9999999999"_s << refused << QVariant(9999999999LL);
        // Leading zeros do not count toward either border, so 02147483647 is still the 32-bit
        // maximum and 02147483648 is one past it.
        QTest::newRow("leading zero before maximum")
            << u"02147483647"_s << QVariant(2147483647LL) << QVariant(2147483647LL);
        QTest::newRow("leading zero before minimum")
            << u"-02147483648"_s << QVariant(-2147483648LL) << QVariant(-2147483648LL);
        QTest::newRow("leading zero past maximum") << u"02147483648"_s << refused << QVariant(2147483648LL);
        // Thirty digits, nearly all zeros, still read as -42, so the short way must not refuse a
        // text on its length alone.
        QTest::newRow("many leading zeros")
            << u"-000000000000000000000000000042"_s << QVariant(-42LL) << QVariant(-42LL);
        QTest::newRow("eighteen digits") << u"999999999999999999"_s << refused << QVariant(999999999999999999LL);
        // Nineteen nines exceed the 64-bit maximum.
        QTest::newRow("largest nineteen digits") << u"9999999999999999999"_s << refused << refused;
        QTest::newRow("below 64-bit minimum") << u"-9223372036854775809"_s << refused << refused;
        QTest::newRow("zero before 64-bit maximum")
            << u"09223372036854775807"_s << refused << QVariant(std::numeric_limits<qint64>::max());
        // 18446744073709551617 is 2^64 + 1, which would wrap to 1 if summed in 64 unsigned bits,
        // so it must be refused.
        QTest::newRow("wraps 64 bits unsigned") << u"18446744073709551617"_s << refused << refused;
        QTest::newRow("plus only") << u"+"_s << refused << refused;
        QTest::newRow("sign after digit") << u"5-"_s << refused << refused;
        // The characters '/' and ':' sit just below '0' and just above '9', so the digit range
        // check must exclude both.
        QTest::newRow("character before 0") << u"1/"_s << refused << refused;
        QTest::newRow("character after 9") << u"1:"_s << refused << refused;
        // A null character inside the text does not end it, and the whole text is refused.
        QTest::newRow("null character") << u"1"_s + QChar(u'\0') + u"2"_s << refused << refused;
        // Digits outside ASCII are refused even after ASCII digits.
        QTest::newRow("arabic-indic digit after digits") << u"12٣"_s << refused << refused;
        QTest::newRow("fullwidth digit") << u"５"_s << refused << refused;
    }
    void plainDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, int32);
        QFETCH(QVariant, int64);
        // The 32-bit optional must be present exactly when the int32 column is valid, and it must
        // then hold that value.
        const std::optional<std::int32_t> value = TryValueToInt(text);
        QCOMPARE(value.has_value(), int32.isValid());
        if (value)
            QCOMPARE(qint64(*value), int32.toLongLong());
        // ValueToInt must agree with TryValueToInt. When it throws, the row must be a refused one
        // and the message must quote the text unchanged, since no row here starts with 0x.
        try {
            QCOMPARE(qint64(ValueToInt(text)), int32.toLongLong());
            QVERIFY(int32.isValid());
        } catch (const Error& e) {
            QVERIFY(!int32.isValid());
            QCOMPARE(e.Message(), u"''"_s + text + u"'' is not a valid integer value"_s);
        }
        // The 64-bit reading is checked the same way against the int64 column.
        const std::optional<std::int64_t> wide = TryValueToInt64(text);
        QCOMPARE(wide.has_value(), int64.isValid());
        if (wide)
            QCOMPARE(qint64(*wide), int64.toLongLong());
    }

    // The short way against the general rule over many texts near its borders: a blank in front
    // sends a text the general way, which skips the blank, so both readings must agree.
    void plainDecimalAgreesWithGeneralRule()
    {
        // The border texts come first: 3 signs times 4 counts of leading zeros times 22 magnitudes
        // gives 264 texts, such as "+0" followed by 9223372036854775808.
        QStringList texts;
        const QStringList magnitudes =
            u"0 9 999999999 1000000000 2147483646 2147483647 2147483648 2147483649 4294967295 4294967296 "
            u"9999999999 10000000000 999999999999999999 1000000000000000000 9223372036854775806 "
            u"9223372036854775807 9223372036854775808 9223372036854775809 9999999999999999999 "
            u"18446744073709551615 18446744073709551616 99999999999999999999"_s.split(u' ');
        for (const QString& sign : {QString(), u"+"_s, u"-"_s})
            for (int zeros : {0, 1, 2, 9})
                for (const QString& magnitude : magnitudes)
                    texts.append(sign + QString(zeros, u'0') + magnitude);
        // A fixed seed makes the 20000 random texts the same on every run, so a failure can be
        // reproduced.
        QRandomGenerator random(20240613);
        const QString others = u"+- x$/:a٣５"_s;
        for (int n = 0; n < 20000; ++n) {
            QString text;
            // Lengths run from 1 to 22 characters. About one character in twelve is drawn from
            // others, which holds signs, a blank, prefixes, the neighbours of the digits and
            // non-ASCII digits, and the rest are ASCII digits.
            const int length = random.bounded(1, 23);
            for (int i = 0; i < length; ++i)
                text +=
                    random.bounded(12) == 0 ? others[random.bounded(others.size())] : QChar(u'0' + random.bounded(10));
            texts.append(text);
        }
        for (const QString& text : texts) {
            // The prepended blank sends the text the general way, which skips that blank. Both
            // optionals must therefore be equal, either both empty or holding the same value, and
            // the failing text is printed.
            QVERIFY2(TryValueToInt(text) == TryValueToInt(u' ' + text), qPrintable(text));
            QVERIFY2(TryValueToInt64(text) == TryValueToInt64(u' ' + text), qPrintable(text));
        }
    }

    // Each row is a text that ValueToReal accepts: a point on either side of the digits, an
    // exponent in either case with a sign, and a leading blank.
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
        // Each expected value here is exactly representable as a double.
        QCOMPARE(ValueToReal(text), value);
    }

    // Each row is a text ValueToReal refuses: a comma as the point, a trailing blank, no digits,
    // hex, inf and nan spelled out, and 1e400, which exceeds the double range.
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
    // ValueToReal must throw an Error quoting the text unchanged, and QFAIL fails the row if it
    // returns instead.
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
