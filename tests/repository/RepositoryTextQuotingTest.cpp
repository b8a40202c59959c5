// String values of a text repository source: how they are quoted, and that the phone's rule
// reads each back as the text it came from.
#include "repository/RepositoryTextQuoting.h"

#include "support/QuotedValueReader.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

class RepositoryTextQuotingTest : public QObject
{
    Q_OBJECT

private slots:
    void quotesAndReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << u"Тон звонка"_s << u"\"Тон звонка\""_s;
        QTest::newRow("empty") << QString() << u"\"\""_s;
        QTest::newRow("backslashes of a path") << u"C:\\new\\table"_s << u"\"C:\\\\new\\\\table\""_s;
        QTest::newRow("backslash last") << u"end\\"_s << u"\"end\\\\\""_s;
        QTest::newRow("double quotes") << u"\"q\" and \""_s << u"\"\\\"q\\\" and \\\"\""_s;
        QTest::newRow("tab, CR, LF") << u"a\tb\r\nc\n"_s << u"\"a\tb\\r\\nc\\n\""_s;
        // The letters that follow a backslash for a control character are plain letters alone.
        QTest::newRow("escape letters alone") << u"abfnrvt0"_s << u"\"abfnrvt0\""_s;
        QTest::newRow("single quote") << u"it's"_s << u"\"it's\""_s;
        // Control characters without an escape of their own are read as they stand.
        QTest::newRow("other control characters") << u"a\u0001\u000b\u001f"_s << u"\"a\u0001\u000b\u001f\""_s;
        QTest::newRow("outside the BMP") << u"😀 ★"_s << u"\"😀 ★\""_s;
        QTest::newRow("two- and three-byte UTF-8") << u"é€ß\u07ff\u0800\uffef"_s << u"\"é€ß\u07ff\u0800\uffef\""_s;
        QTest::newRow("1024 characters") << QString(1023, u'x') + u'\t' << u"\""_s + QString(1023, u'x') + u"\t\""_s;
    }
    void quotesAndReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(QuotedRepositoryString(text), quoted);
        // The dump's UTF-8 form is the same text.
        std::string utf8 = "x";
        AppendQuotedRepositoryString(utf8, text);
        QCOMPARE(QByteArray::fromStdString(utf8), "x" + quoted.toUtf8());
        // Read in a setting line, the value must end at its own closing quote.
        const QString line = u"0x00000064 string "_s + quoted + u" 0"_s;
        qsizetype pos = line.indexOf(u'"');
        QCOMPARE(test::ReadQuotedValue(line, pos), std::optional<QString>(text));
        QCOMPARE(line.sliced(pos), u" 0"_s);
    }
};

ZENTRI_TEST(RepositoryTextQuotingTest)
#include "RepositoryTextQuotingTest.moc"
