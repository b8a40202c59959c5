// Long quoted texts cut to a readable length in messages.
#include "base/ElidedText.h"

#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

// The quoted-text rows are read through ElidedMessage; the plain rows call ElidedText with an
// explicit limit, and the limit counts the ellipsis too.
class ElidedTextTest : public QObject
{
    Q_OBJECT

private slots:
    void elidedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("maxLength");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << u"abc"_s << qsizetype(5) << u"abc"_s;
        QTest::newRow("at the limit") << u"abcde"_s << qsizetype(5) << u"abcde"_s;
        // Six units against a limit of five leaves four kept units around the ellipsis, split two
        // at the head and two at the tail.
        QTest::newRow("one past") << u"abcdef"_s << qsizetype(5) << u"ab…ef"_s;
        // A limit of 21 keeps 20 units: ten from the head ("/home/user"), the ellipsis, and ten
        // from the tail ("plugin.zrk").
        QTest::newRow("path keeps its file name")
            << u"/home/user/папка/длинная/plugin.zrk"_s << qsizetype(21) << u"/home/user…plugin.zrk"_s;
        // "😀" is two UTF-16 units: a cut between them would leave half a character.
        QTest::newRow("pair at the head's end") << u"a😀bcdefgh"_s << qsizetype(6) << u"a…fgh"_s;
        // At a limit of six, five units are kept, two for the head and three for the tail. Here
        // the tail's first unit is the pair's second half, so the tail shrinks to "gh" and the
        // result falls one unit under the limit.
        QTest::newRow("pair at the tail's start") << u"abcdef😀gh"_s << qsizetype(6) << u"ab…gh"_s;
        QTest::newRow("empty") << QString() << qsizetype(5) << QString();
    }
    void elidedText()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, maxLength);
        QFETCH(QString, shown);
        QCOMPARE(ElidedText(text, maxLength), shown);
    }

    void elidedMessage_data()
    {
        // One unit over the limit forces the cut, and the expected text is built with ElidedText's
        // default limit, the same one ElidedMessage applies inside quotes.
        const QString longName(kMaxQuotedLength + 1, u'я');
        const QString cut = ElidedText(longName);
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short quotes stay")
            << u"Недопустимое имя файла: «a:b»."_s << u"Недопустимое имя файла: «a:b»."_s;
        QTest::newRow("guillemets") << u"Имя «%1» не годится."_s.arg(longName) << u"Имя «%1» не годится."_s.arg(cut);
        QTest::newRow("double quotes") << u"Cannot create file \"%1\". File name too long"_s.arg(longName)
                                       << u"Cannot create file \"%1\". File name too long"_s.arg(cut);
        QTest::newRow("two quotes") << u"«%1» и «%2»"_s.arg(longName, u"b"_s) << u"«%1» и «%2»"_s.arg(cut, u"b"_s);
        // With no closing «, the text after the opening one is not treated as a quote, so all 300
        // characters stay.
        QTest::newRow("unclosed quote") << u"«%1"_s.arg(u"x"_s.repeated(300)) << u"«%1"_s.arg(u"x"_s.repeated(300));
    }
    void elidedMessage()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ElidedMessage(message), shown);
    }

    // Text outside any quotes is bounded too, so no message reaches the standard error whole.
    void messageAsAWholeIsBounded()
    {
        const QString message = u"Could NOT delete "_s + QString(1'000'000, u'x');
        const QString shown = ElidedMessage(message);
        // The whole message is cut to exactly kMaxMessageLength units, and its start is kept.
        QCOMPARE(shown.size(), kMaxMessageLength);
        QVERIFY(shown.startsWith(u"Could NOT delete x"_s));
    }
};

ZENTRI_TEST(ElidedTextTest)
#include "ElidedTextTest.moc"
