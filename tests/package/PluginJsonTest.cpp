// The JSON form of a plugin: its exact layout, every text back unchanged, and bad JSON refused
// with the place named.
#include "package/PluginJson.h"

#include "base/Error.h"
#include "package/PlainPluginJson.h"
#include "support/FlowFixture.h"
#include "support/GeneratedPlugins.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// The plugin as Qt's parser reads a text of the form's shape, field by field.
PluginJson ReadByQt(const QByteArray& json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    PluginJson plugin;
    plugin.header = {object[u"title"_s].toString(), object[u"description"_s].toString(), object[u"uid"_s].toString(),
                     object[u"file"_s].toString()};
    for (const QJsonValue tweak : object[u"tweaks"_s].toArray()) {
        const QJsonObject t = tweak.toObject();
        TweakEntry e{t[u"name"_s].toString(),
                     t[u"description"_s].toString(),
                     t[u"repository"_s].toString(),
                     t[u"key"_s].toString(),
                     t[u"type"_s].toString(),
                     t[u"kind"_s].toString(),
                     t[u"min"_s].toString(),
                     t[u"max"_s].toString(),
                     QString(),
                     {}};
        for (const QJsonValue choice : t[u"choices"_s].toArray())
            e.iChoices.append({choice[u"label"_s].toString(), choice[u"value"_s].toString()});
        e.iChoiceCount = QString::number(e.iChoices.size());
        plugin.entries.append(e);
    }
    return plugin;
}

} // namespace

class PluginJsonTest : public QObject
{
    Q_OBJECT

private slots:
    // Fixed key order, one object per entry, one line per choice; texts as JSON strings, in UTF-8.
    void layout()
    {
        TweakEntry plain = Tone();
        TweakEntry choices = WithChoices(u"254"_s, {{u"Тихо \"да\""_s, u"a\\b"_s}, {u"Line\r\nbreak"_s, u"\u0001"_s}});
        choices.iName = QString(QChar(0xD800)) + u"x"_s; // a lone surrogate, as a repository file may hold
        // The layout a person reads and a diff shows, kept as the file itself.
        QFile file(QStringLiteral(ZENTRI_FIXTURES_DIR "/plugin-layout.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = file.readAll();
        const QByteArray json = PluginToJson(Demo(), {plain, choices});
        QCOMPARE(QString::fromUtf8(json), QString::fromUtf8(expected));
        const PluginJson back = PluginFromJson(json);
        QCOMPARE(back.header, Demo());
        QCOMPARE(back.entries, (QList<TweakEntry>{plain, choices}));
        QCOMPARE(PluginToJson(Demo(), {}),
                 QByteArray("{\n  \"title\": \"Demo\",\n  \"description\": \"Test\",\n"
                            "  \"uid\": \"12345\",\n  \"file\": \"Demo\",\n  \"tweaks\": []\n}\n"));
    }

    // Every generated plugin comes back field for field, so a package built from the JSON of
    // another holds the same bytes.
    void roundTripOverGeneratedPlugins()
    {
        QRandomGenerator random(20261213);
        for (int round = 0; round < 300; ++round) {
            PluginHeader header;
            QList<TweakEntry> entries;
            GeneratePlugin(random, u"plugin"_s, header, entries);
            const PluginJson back = PluginFromJson(PluginToJson(header, entries));
            QCOMPARE(back.header, header);
            QCOMPARE(back.entries, entries);
        }
    }

    // Texts shared among entries and choices, as the decoder shares equal values, and empty ones
    // are written as texts of their own are.
    void sharedTextsWrittenAsTheirOwn()
    {
        const QString label = u"Вкл \"да\" 😀"_s;
        const QString value = u"1"_s;
        const TweakEntry shared =
            WithChoices(u"255"_s, {{label, value}, {label, QString()}, {QString(), value}, {u""_s, label}});
        // The same texts, each a copy of its own.
        const auto own = [](const QString& text) { return QString(text.constData(), text.size()); };
        QList<TweakEntry> separate;
        for (int i = 0; i < 3; ++i)
            separate.append(WithChoices(
                u"255"_s,
                {{own(label), own(value)}, {own(label), QString()}, {QString(), own(value)}, {u""_s, own(label)}}));
        const QByteArray json = PluginToJson(Demo(), {shared, shared, shared});
        QCOMPARE(json, PluginToJson(Demo(), separate));
        QCOMPARE(PluginFromJson(json).entries, (QList<TweakEntry>{shared, shared, shared}));
    }

    // A list of choices that comes again in the next entry is copied from where it was written:
    // only a list the same in every label and value, in number and order, is.
    void repeatedChoicesWrittenAsTheirOwn_data()
    {
        QTest::addColumn<QList<TweakEntry>>("entries");
        const QList<TweakChoice> levels{{u"Низкий"_s, u"1"_s}, {u"Высокий"_s, u"2"_s}};
        const TweakEntry a = WithChoices(u"255"_s, levels);
        QTest::newRow("the same list") << QList<TweakEntry>{a, a, a};
        QTest::newRow("an equal list of its own")
            << QList<TweakEntry>{a, WithChoices(u"255"_s, {{u"Низкий"_s, u"1"_s}, {u"Высокий"_s, u"2"_s}})};
        QTest::newRow("another value") << QList<TweakEntry>{
            a, WithChoices(u"255"_s, {levels[0], {levels[1].iDescription, u"3"_s}})};
        QTest::newRow("another label") << QList<TweakEntry>{
            a, WithChoices(u"255"_s, {levels[0], {u"Высокий!"_s, u"2"_s}})};
        QTest::newRow("one choice more") << QList<TweakEntry>{
            a, WithChoices(u"255"_s, levels + QList<TweakChoice>{{u"x"_s, u"9"_s}})};
        QTest::newRow("one choice less") << QList<TweakEntry>{a, WithChoices(u"255"_s, {levels[0]})};
        QTest::newRow("the list after another")
            << QList<TweakEntry>{a, WithChoices(u"255"_s, {levels[1], levels[0]}), a};
        QTest::newRow("the list after none") << QList<TweakEntry>{a, Tone(), a, Tone()};
    }
    void repeatedChoicesWrittenAsTheirOwn()
    {
        QFETCH(QList<TweakEntry>, entries);
        const QByteArray json = PluginToJson(Demo(), entries);
        QCOMPARE(ReadByQt(json).entries, entries);
        QCOMPARE(PluginFromJson(json).entries, entries);
    }

    // The form's plain shape is read in one pass into the plugin Qt's parser reads from it; a text
    // that departs from it in any way is left to Qt's parser (and to its messages).
    void plainShapeReadInOnePass_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("plain");
        const QByteArray header = "\"title\": \"t\", \"description\": \"d\", \"uid\": \"1\", \"file\": \"f\"";
        const QByteArray entry = "\"name\": \"n\", \"description\": \"d\", \"repository\": \"1\", \"key\": \"1\", "
                                 "\"type\": \"255\", \"kind\": \"1\", \"min\": \"0\", \"max\": \"1\"";
        // A text of one choice whose label is the bytes given.
        const auto labelled = [&](const QByteArray& label) {
            return "{" + header + ", \"tweaks\": [{" + entry + ", \"choices\": [{\"label\": \"" + label +
                   "\", \"value\": \"1\"}]}]}";
        };
        // Two entries with one choice each, whose labels are the bytes given: the same field's
        // bytes in one entry after another.
        const auto labelledTwice = [&](const QByteArray& first, const QByteArray& second) {
            const auto tweak = [&](const QByteArray& label) {
                return "{" + entry + ", \"choices\": [{\"label\": \"" + label + "\", \"value\": \"1\"}]}";
            };
            return "{" + header + ", \"tweaks\": [" + tweak(first) + ", " + tweak(second) + "]}";
        };
        QTest::newRow("a text repeated") << labelledTwice("Вкл", "Вкл") << true;
        QTest::newRow("a text repeated, then more") << labelledTwice("ab", "abc") << true;
        QTest::newRow("a text repeated in part") << labelledTwice("abc", "ab") << true;
        QTest::newRow("an escape repeated, then a quote") << labelledTwice("a\\\\", "a\\\\\\\"b") << true;
        QTest::newRow("a text repeated, then a control byte") << labelledTwice("a", "a\x01") << false;
        QTest::newRow("a text repeated, then cut short")
            << labelledTwice("a", "a").chopped(QByteArray("\", \"value\": \"1\"}]}]}").size()) << false;
        TweakEntry written = WithChoices(u"254"_s, {{u"Тихо \"да\" \\ €"_s, u"😀"_s}, {u"Line\r\nbreak\t"_s, u""_s}});
        QTest::newRow("as written") << PluginToJson(Demo(), {Tone(), written}) << true;
        QTest::newRow("any key order, any whitespace, short escapes")
            << QByteArray("\r\n\t{\"tweaks\":[{\"choices\":[{\"value\":\"\\/\\b\\f\",\"label\":\"x\"}],") + entry +
                   "}],\"file\":\"f\",\"uid\":\"1\",\"description\":\"d\",\"title\":\"t\"} \n"
            << true;
        QTest::newRow("no tweaks") << "{" + header + ", \"tweaks\": []}" << true;
        QTest::newRow("\\u escape") << labelled("\\u0041") << false;
        QTest::newRow("control byte") << labelled("a\x01") << false;
        QTest::newRow("DEL") << labelled("a\x7f") << false;
        QTest::newRow("noncharacter") << labelled("\xef\xbf\xbe") << false;
        QTest::newRow("overlong UTF-8") << labelled("\xc0\xaf") << false;
        QTest::newRow("UTF-8 of a surrogate") << labelled("\xed\xa0\x80") << false;
        QTest::newRow("UTF-8 cut short") << labelled("\xe2\x82") << false;
        QTest::newRow("key twice") << "{" + header + ", \"title\": \"u\", \"tweaks\": []}" << false;
        QTest::newRow("unknown key") << "{" + header + ", \"tweaks\": [], \"x\": \"1\"}" << false;
        QTest::newRow("key missing") << QByteArray("{\"title\": \"t\", \"tweaks\": []}") << false;
        QTest::newRow("number for a text")
            << "{" + QByteArray(header).replace("\"1\"", "1") + ", \"tweaks\": []}" << false;
        QTest::newRow("comma before the end") << "{" + header + ", \"tweaks\": [],}" << false;
        QTest::newRow("text behind the object") << "{" + header + ", \"tweaks\": []} x" << false;
        QTest::newRow("byte-order mark") << "\xef\xbb\xbf{" + header + ", \"tweaks\": []}" << false;
        QTest::newRow("cut short") << "{" + header + ", \"tweaks\": [" << false;
    }
    void plainShapeReadInOnePass()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, plain);
        const std::optional<PluginJson> read = ReadPlainPluginJson(json);
        QCOMPARE(read.has_value(), plain);
        if (!read)
            return;
        const PluginJson byQt = ReadByQt(json);
        QCOMPARE(read->header, byQt.header);
        QCOMPARE(read->entries, byQt.entries);
        QCOMPARE(PluginFromJson(json).entries, byQt.entries);
    }

    // What is no JSON, or a key given twice, names its line and column; a wrong field names the entry
    // and the field. An empty message: the text is read.
    void badJsonIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        const QByteArray header = "\"title\": \"t\", \"description\": \"d\", \"uid\": \"1\", \"file\": \"f\"";
        const QByteArray entry = "\"name\": \"n\", \"description\": \"d\", \"repository\": \"1\", \"key\": \"1\", "
                                 "\"type\": \"255\", \"kind\": \"1\", \"min\": \"0\", \"max\": \"1\"";
        QTest::newRow("not JSON") << QByteArray("{\n  \"title\": \"t\",\n  oops\n}")
                                  << u"JSON: строка 3, столбец 4: unterminated object."_s;
        QTest::newRow("not an object") << QByteArray("[]") << u"JSON: ожидается объект с полями плагина."_s;
        QTest::newRow("header field missing")
            << QByteArray("{\"title\": \"t\", \"tweaks\": []}") << u"JSON: поле «description»: поле пропущено."_s;
        QTest::newRow("header field not text") << "{" + QByteArray(header).replace("\"1\"", "1") + ", \"tweaks\": []}"
                                               << u"JSON: поле «uid»: ожидается строка."_s;
        QTest::newRow("unknown header key")
            << "{" + header + ", \"tweaks\": [], \"titel\": \"x\"}" << u"JSON: поле «titel»: такого поля нет."_s;
        QTest::newRow("tweaks not an array")
            << "{" + header + ", \"tweaks\": {}}" << u"JSON: поле «tweaks»: ожидается массив."_s;
        QTest::newRow("entry not an object")
            << "{" + header + ", \"tweaks\": [1]}" << u"JSON: твик 1: ожидается объект."_s;
        QTest::newRow("entry field missing")
            << "{" + header + ", \"tweaks\": [{" + entry + ", \"choices\": []}, {\"name\": \"x\"}]}"
            << u"JSON: твик 2, поле «description»: поле пропущено."_s;
        QTest::newRow("unknown entry key")
            << "{" + header + ", \"tweaks\": [{" + entry + ", \"choices\": [], \"kye\": \"1\"}]}"
            << u"JSON: твик 1, поле «kye»: такого поля нет."_s;
        QTest::newRow("choice without value")
            << "{" + header + ", \"tweaks\": [{" + entry + ", \"choices\": [{\"label\": \"a\"}]}]}"
            << u"JSON: твик 1, поле «choices[0].value»: поле пропущено."_s;
        QTest::newRow("choice not an object")
            << "{" + header + ", \"tweaks\": [{" + entry + ", \"choices\": [\"a\"]}]}"
            << u"JSON: твик 1, поле «choices[0]»: ожидается объект с «label» и «value»."_s;
        // Qt's parser would keep the last of two equal keys; the form refuses the second, where it stands.
        QTest::newRow("header key twice") << "{" + header + ",\n \"title\": \"u\", \"tweaks\": []}"
                                          << u"JSON: строка 2, столбец 2: поле «title» повторяется."_s;
        QTest::newRow("entry key twice, once escaped")
            << "{" + header + ", \"tweaks\": [{" + entry + ", \"choices\": [],\n\"k\\u0065y\": \"2\"}]}"
            << u"JSON: строка 2, столбец 1: поле «key» повторяется."_s;
        QTest::newRow("choice key twice")
            << "{" + header + ", \"tweaks\": [{" + entry +
                   ", \"choices\": [\n{\"label\": \"a\", \"value\": \"1\", \"value\": \"2\"}]}]}"
            << u"JSON: строка 2, столбец 30: поле «value» повторяется."_s;
        // Equal keys in different objects, and texts that look like keys, are no repetition.
        QTest::newRow("keys in other objects and in texts")
            << "{" + header + ", \"tweaks\": [{" + entry +
                   ", \"choices\": [{\"label\": \"\\\"label\\\": \", \"value\": \"1\"}, {\"label\": \"[{\", "
                   "\"value\": \"2\"}]}]}"
            << QString();
        // A number the save would not convert names its entry and field, with the save's reason.
        QTest::newRow("type not a number")
            << "{" + header + ", \"tweaks\": [{" + QByteArray(entry).replace("\"255\"", "\"abc\"") +
                   ", \"choices\": []}]}"
            << u"JSON: твик 1, поле «type»: ''abc'' is not a valid integer value."_s;
        QTest::newRow("uid not hexadecimal")
            << "{" + QByteArray(header).replace("\"uid\": \"1\"", "\"uid\": \"zz\"") + ", \"tweaks\": []}"
            << u"JSON: поле «uid»: ''$faczz'' is not a valid integer value."_s;
        QTest::newRow("integer choice value")
            << "{" + header + ", \"tweaks\": [{" + entry +
                   ", \"choices\": [{\"label\": \"a\", \"value\": \"1\"}, {\"label\": \"b\", \"value\": \"x\"}]}]}"
            << u"JSON: твик 1, поле «choices[1].value»: ''x'' is not a valid integer value."_s;
        QTest::newRow("real choice value")
            << "{" + header + ", \"tweaks\": [{" + QByteArray(entry).replace("\"255\"", "\"253\"") +
                   ", \"choices\": [{\"label\": \"a\", \"value\": \"1.5.5\"}]}]}"
            << u"JSON: твик 1, поле «choices[0].value»: ''1.5.5'' is not a valid floating point value."_s;
        QTest::newRow("text choice value is any text")
            << "{" + header + ", \"tweaks\": [{" + QByteArray(entry).replace("\"255\"", "\"254\"") +
                   ", \"choices\": [{\"label\": \"a\", \"value\": \"x\"}]}]}"
            << QString();
    }
    void badJsonIsRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            CheckPluginNumbers(PluginFromJson(json));
            QVERIFY2(message.isEmpty(), "read");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message);
        }
    }
};

ZENTRI_TEST(PluginJsonTest)
#include "PluginJsonTest.moc"
