// Real values in the text: the phone's reading of them, modelled apart on the x87 80-bit format,
// reads every printed value back as the same double, over awkward values and a seeded sample.
#include "repository/RepositoryRealText.h"

#include "support/TestRegistry.h"

#include <QTest>
#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// The phone's reading of a real, computed apart from the product's model: the integer of at
// most 19 significant digits and the power of ten taken from the text by the phone's rules on
// strings, the 64-bit products done by the x87 unit (which rounds to nearest even at 64 bits),
// the powers of ten from strtold (correctly rounded), and the last product's rounding direction
// from its exact remainder (fmal), which decides a tie when the product is rounded to a double.
std::optional<double> X87Read(std::string text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(0, 1);
    int power = 0;
    if (const auto e = text.find_first_of("eE"); e != std::string::npos) {
        power = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    const auto point = text.find('.');
    std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    std::string kept = whole.substr(0, 19);
    power += static_cast<int>(whole.size() - kept.size());
    // After the point: zeros before any other digit are places that widen the limit; zeros after
    // one count only when a digit follows them within 19 places.
    const std::size_t beforePoint = kept.size();
    std::size_t places = kept.size();
    std::size_t leading = 0;
    std::string waiting;
    for (const char c : fraction) {
        if (c == '0') {
            if (kept.find_first_not_of('0') != std::string::npos)
                waiting += c;
            else
                kept += c, ++leading, ++places;
        } else if ((waiting.empty() && places < 19 + leading) ||
                   (!waiting.empty() && places + waiting.size() + 1 < 19)) {
            kept += waiting + c;
            places += waiting.size() + 1;
            waiting.clear();
        }
    }
    power -= static_cast<int>(places - beforePoint);
    const std::uint64_t digits = kept.empty() ? 0 : std::stoull(kept);
    if (digits == 0)
        return 0.0;

    const auto ten = [](int k) { return std::strtold(("1e" + std::to_string(k)).c_str(), nullptr); };
    const int sign = power < 0 ? -1 : 1;
    long double value = static_cast<long double>(digits);
    long double remainder = 0;
    for (const int step : {(std::abs(power) >> 5) << 5, std::abs(power) & 31}) {
        if (step == 0)
            continue;
        const long double factor = ten(sign * step);
        const long double product = value * factor;
        remainder = std::fmal(value, factor, -product);
        value = product;
    }
    double d = static_cast<double>(value);
    if (std::isinf(d) || d == 0)
        return std::nullopt;
    if (static_cast<long double>(d) != value && remainder != 0) {
        const double other = std::nextafter(d, value > d ? HUGE_VAL : 0.0);
        const long double low = std::min<long double>(d, other);
        const long double high = std::max<long double>(d, other);
        if (value - low == high - value) // a tie: the exact product lies on the side it was rounded from
            d = static_cast<double>(remainder > 0 ? high : low);
    }
    return negative ? -d : d;
}

bool SameDouble(std::optional<double> read, double value)
{
    return read && std::bit_cast<std::uint64_t>(*read) == std::bit_cast<std::uint64_t>(value);
}

} // namespace

class RepositoryRealTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (std::numeric_limits<long double>::digits != 64)
            QSKIP("the reading's model needs the x87 80-bit format");
    }

    // Values whose text is known: the shortest digits where they survive, 17 significant digits
    // where the phone's rounding misses with them, a fixed form the phone cuts short.
    void printsRealTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("1.5") << 1.5 << u"1.5"_s;
        QTest::newRow("-0") << -0.0 << u"0"_s;
        QTest::newRow("smallest") << 5e-324 << u"5e-324"_s;
        QTest::newRow("largest") << DBL_MAX << u"1.7976931348623157e+308"_s;
        QTest::newRow("0.1") << 0.1 << u"0.1"_s;
        QTest::newRow("shortest digits misread") << 13.8901939880734 << u"13.890193988073401"_s;
        QTest::newRow("17 digits, fixed form past 19 places") << 0.0036494800791309003 << u"3.6494800791309003e-03"_s;
        QTest::newRow("fixed form past 19 places") << 0.0010000000000000002 << u"1.0000000000000002e-03"_s;
    }
    void printsRealTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(RealText(value), text);
    }

    // Awkward values: the ends of the range, subnormals, halfway cases, long fractions.
    void readsBack_data()
    {
        QTest::addColumn<double>("value");

        for (const double v : {0.1,
                               0.3,
                               1.0 / 3,
                               2.0 / 3,
                               5e-324,
                               1e-323,
                               2.2250738585072014e-308,
                               2.2250738585072009e-308,
                               4.9406564584124654e-320,
                               DBL_MAX,
                               1e23,
                               8.41e21,
                               9007199254740993.0,
                               1.2345678901234568e20,
                               0.0010000000000000002,
                               1e-300,
                               1e300,
                               5.8e-5,
                               4.35,
                               1.0000000000000002,
                               0.9999999999999999,
                               123456789.0,
                               6.02214076e23,
                               1.602176634e-19,
                               -2.5,
                               -1e-310})
            QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
    }
    void readsBack()
    {
        QFETCH(double, value);
        const std::string text = RealText(value).toStdString();
        QVERIFY2(SameDouble(X87Read(text), value), text.c_str());
        QVERIFY2(SameDouble(PhoneReadReal(text), value), text.c_str());
    }

    // A seeded sample of every kind of double and of everyday magnitudes: every printed text reads
    // back, and the reading's two models agree on the shortest digits, even where those miss.
    void readsBackSample()
    {
        std::mt19937_64 random(20261213);
        std::uniform_real_distribution<double> everyday(-1e6, 1e6);
        int missed = 0;
        for (int i = 0; i < 200000; ++i) {
            const double value = i % 2 == 0 ? std::bit_cast<double>(random()) : everyday(random);
            if (!std::isfinite(value) || value == 0)
                continue;
            const std::string text = RealText(value).toStdString();
            QVERIFY2(SameDouble(X87Read(text), value), text.c_str());
            char shortest[40];
            const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
            const std::string digits(shortest, end);
            const std::optional<double> modelled = PhoneReadReal(digits);
            const std::optional<double> apart = X87Read(digits);
            QVERIFY2(modelled.has_value() == apart.has_value() && (!modelled || SameDouble(apart, *modelled)),
                     digits.c_str());
            missed += SameDouble(modelled, value) ? 0 : 1;
        }
        QVERIFY(missed > 0); // the sample does hold values whose shortest digits the phone misreads
    }
};

ZENTRI_TEST(RepositoryRealTextTest)
#include "RepositoryRealTextTest.moc"
