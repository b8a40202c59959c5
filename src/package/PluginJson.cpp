// Writing the JSON form of a plugin by hand, for a fixed layout, straight into UTF-8, and reading
// it: in one pass when it stands in its plain shape, else with Qt's parser and a check of each field.
#include "PluginJson.h"

#include "JsonText.h"
#include "PlainPluginJson.h"
#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"
#include "repository/RepositoryFileWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The header's keys and the entry's, in the order they are written.
const QStringList kHeaderKeys{u"title"_s, u"description"_s, u"uid"_s, u"file"_s, u"tweaks"_s};
const QStringList kEntryKeys{u"name"_s, u"description"_s, u"repository"_s, u"key"_s,    u"type"_s,
                             u"kind"_s, u"min"_s,         u"max"_s,        u"choices"_s};
const QStringList kChoiceKeys{u"label"_s, u"value"_s};

// About the size of the JSON text of the entries: each text once in UTF-8 of two bytes a
// character (Cyrillic, as most plugins are written), with the keys and the layout around it.
qsizetype ExpectedJsonSize(const QList<TweakEntry>& entries)
{
    qsizetype size = 256;
    for (const TweakEntry& e : entries) {
        size += 200 + 2 * (e.iName.size() + e.iDescription.size()) + e.iUid.size() + e.iKey.size() + e.iType.size() +
                e.iViewType.size() + e.iMinValue.size() + e.iMaxValue.size();
        for (const TweakChoice& c : e.iChoices)
            size += 40 + 2 * c.iDescription.size() + 2 * c.iValue.size();
    }
    return size;
}

Error WrongField(int entry, const QString& key, const QString& what)
{
    if (entry == 0)
        return Error(u"JSON: поле «%1»: %2."_s.arg(key, what));
    return Error(u"JSON: твик %1, поле «%2»: %3."_s.arg(entry).arg(key, what));
}

// Refuses keys the form does not have, so a misspelt one is never silently dropped.
void CheckKeys(const QJsonObject& object, const QStringList& keys, int entry)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!keys.contains(it.key()))
            throw WrongField(entry, it.key(), u"такого поля нет"_s);
    }
}

// "choices[j]": where a choice stands, as a message names it; made only for a message.
QString ChoicePlace(qsizetype choice)
{
    return u"choices[%1]"_s.arg(choice);
}

// The text under key. A message names the field by the key, or for a choice's field (choice >= 0)
// as "choices[j].key".
QString Text(const QJsonObject& object, const QString& key, int entry, qsizetype choice = -1)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    const QString shown = choice < 0 ? key : ChoicePlace(choice) + u'.' + key;
    if (value.isUndefined())
        throw WrongField(entry, shown, u"поле пропущено"_s);
    throw WrongField(entry, shown, u"ожидается строка"_s);
}

QJsonArray Array(const QJsonObject& object, const QString& key, int entry)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throw WrongField(entry, key, u"поле пропущено"_s);
    if (!value.isArray())
        throw WrongField(entry, key, u"ожидается массив"_s);
    return value.toArray();
}

TweakEntry EntryFromJson(const QJsonValue& value, int entry)
{
    if (!value.isObject())
        throw Error(u"JSON: твик %1: ожидается объект."_s.arg(entry));
    const QJsonObject object = value.toObject();
    CheckKeys(object, kEntryKeys, entry);
    TweakEntry e;
    e.iName = Text(object, u"name"_s, entry);
    e.iDescription = Text(object, u"description"_s, entry);
    e.iUid = Text(object, u"repository"_s, entry);
    e.iKey = Text(object, u"key"_s, entry);
    e.iType = Text(object, u"type"_s, entry);
    e.iViewType = Text(object, u"kind"_s, entry);
    e.iMinValue = Text(object, u"min"_s, entry);
    e.iMaxValue = Text(object, u"max"_s, entry);
    const QJsonArray choices = Array(object, u"choices"_s, entry);
    for (qsizetype j = 0; j < choices.size(); ++j) {
        if (!choices[j].isObject())
            throw WrongField(entry, ChoicePlace(j), u"ожидается объект с «label» и «value»"_s);
        const QJsonObject choice = choices[j].toObject();
        for (auto it = choice.begin(); it != choice.end(); ++it) {
            if (!kChoiceKeys.contains(it.key()))
                throw WrongField(entry, ChoicePlace(j) + u'.' + it.key(), u"такого поля нет"_s);
        }
        e.iChoices.append({Text(choice, u"label"_s, entry, j), Text(choice, u"value"_s, entry, j)});
    }
    e.iChoiceCount = QString::number(e.iChoices.size());
    return e;
}

// "JSON: строка L, столбец C: " for the byte at offset, counting columns in characters.
QString PlaceOf(const QByteArray& json, qsizetype offset)
{
    const QString before = QString::fromUtf8(json.left(offset));
    const qsizetype line = before.count(u'\n') + 1;
    const qsizetype column = before.size() - (before.lastIndexOf(u'\n') + 1) + 1;
    return u"JSON: строка %1, столбец %2: "_s.arg(line).arg(column);
}

// The text of a JSON string whose quotes stand at start and end, escapes resolved.
QString KeyText(const QByteArray& json, qsizetype start, qsizetype end)
{
    const QByteArray quoted = json.sliced(start, end - start + 1);
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted.sliced(1, quoted.size() - 2));
    return QJsonDocument::fromJson('[' + quoted + ']').array().first().toString();
}

// Qt's parser keeps the last of two equal keys of an object and drops the other without a word;
// the form has each key once, so a second one is a mistake (two entries pasted into one, a field
// written twice) and is refused with its place. The text is known to be JSON.
void RefuseDuplicateKeys(const QByteArray& json)
{
    QList<QSet<QString>> objects; // the keys of each object open at this point
    QList<bool> inObject;         // for each open container: whether it is an object
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') {
            inObject.append(c == '{');
            if (c == '{')
                objects.append(QSet<QString>());
        } else if (c == '}' || c == ']') {
            if (!inObject.isEmpty() && inObject.takeLast())
                objects.removeLast();
        } else if (c == '"') {
            qsizetype end = i + 1;
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            qsizetype next = end + 1;
            while (next < json.size() &&
                   (json[next] == ' ' || json[next] == '\t' || json[next] == '\n' || json[next] == '\r'))
                ++next;
            if (next < json.size() && json[next] == ':' && !inObject.isEmpty() && inObject.last()) {
                const QString key = KeyText(json, i, end);
                if (objects.last().contains(key))
                    throw Error(PlaceOf(json, i) + u"поле «%1» повторяется."_s.arg(key));
                objects.last().insert(key);
            }
            i = end;
        }
    }
}

// The number under a key, converted as the save converts it; a failure names the tweak and the
// field, which key() gives only then.
template <typename Convert, typename Key> void CheckNumber(const Convert& convert, int entry, const Key& key)
{
    try {
        convert();
    } catch (const Error& error) {
        QString reason = error.Message();
        if (reason.endsWith(u'.'))
            reason.chop(1);
        throw WrongField(entry, key(), reason);
    }
}

} // namespace

QByteArray PluginToJson(const PluginHeader& header, const QList<TweakEntry>& entries)
{
    JsonWriter out(ExpectedJsonSize(entries));
    // The entries stay as they are while they are written: their texts are lasting ones.
    const auto field = [&out](int indent, QByteArrayView key, const QString& value) {
        out.Key(indent, key);
        out.QuotedLasting(value);
        out.Literal(",\n");
    };
    // Entries that follow one another often have the same list of choices (a plugin's switches,
    // its levels): the list is written once and copied for each entry after it that has it too.
    QList<TweakChoice> lastChoices;
    WrittenTexts::Place lastChoicesWritten;
    out.Literal("{\n");
    out.Field(2, "title", header.title);
    out.Field(2, "description", header.description);
    out.Field(2, "uid", header.uidDigits);
    out.Field(2, "file", header.packageName);
    out.Literal("  \"tweaks\": [");
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const TweakEntry& e = entries[n];
        out.Literal(n == 0 ? "\n    {\n" : ",\n    {\n");
        field(6, "name", e.iName);
        field(6, "description", e.iDescription);
        field(6, "repository", e.iUid);
        field(6, "key", e.iKey);
        field(6, "type", e.iType);
        field(6, "kind", e.iViewType);
        field(6, "min", e.iMinValue);
        field(6, "max", e.iMaxValue);
        if (!e.iChoices.isEmpty() && e.iChoices.size() == lastChoices.size() &&
            SameChoices(e.iChoices, lastChoices, e.iChoices.size())) {
            out.AppendCopy(lastChoicesWritten);
            continue;
        }
        const qsizetype from = out.Size();
        out.Literal("      \"choices\": [");
        for (qsizetype j = 0; j < e.iChoices.size(); ++j) {
            const TweakChoice& c = e.iChoices[j];
            out.Literal(j == 0 ? "\n        {\"label\": " : ",\n        {\"label\": ");
            out.QuotedLasting(c.iDescription);
            out.Literal(", \"value\": ");
            out.QuotedLasting(c.iValue);
            out.Literal("}");
        }
        out.Literal(e.iChoices.isEmpty() ? "]\n    }" : "\n      ]\n    }");
        lastChoices = e.iChoices;
        lastChoicesWritten = out.Written(from);
    }
    out.Literal(entries.isEmpty() ? "]\n}\n" : "\n  ]\n}\n");
    return out.Take();
}

PluginJson PluginFromJson(const QByteArray& json)
{
    // A text in the form's plain shape, as PluginToJson writes it, is read in one pass; any other
    // goes through Qt's parser and is judged field by field, with the messages that name the place.
    if (std::optional<PluginJson> plain = ReadPlainPluginJson(json))
        return std::move(*plain);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Error(PlaceOf(json, parseError.offset) + parseError.errorString() + u'.');
    RefuseDuplicateKeys(json);
    if (!document.isObject())
        throw Error(u"JSON: ожидается объект с полями плагина."_s);
    const QJsonObject object = document.object();
    CheckKeys(object, kHeaderKeys, 0);
    PluginJson plugin;
    plugin.header.title = Text(object, u"title"_s, 0);
    plugin.header.description = Text(object, u"description"_s, 0);
    plugin.header.uidDigits = Text(object, u"uid"_s, 0);
    plugin.header.packageName = Text(object, u"file"_s, 0);
    const QJsonArray tweaks = Array(object, u"tweaks"_s, 0);
    for (qsizetype n = 0; n < tweaks.size(); ++n)
        plugin.entries.append(EntryFromJson(tweaks[n], static_cast<int>(n + 1)));
    return plugin;
}

void CheckPluginNumbers(const PluginJson& plugin)
{
    CheckNumber([&plugin] { (void)RepositoryUid(plugin.header.uidDigits); }, 0, [] { return u"uid"_s; });
    for (qsizetype n = 0; n < plugin.entries.size(); ++n) {
        const TweakEntry& e = plugin.entries[n];
        const int entry = static_cast<int>(n + 1);
        const std::pair<const QString*, QString> numbers[] = {{&e.iUid, u"repository"_s}, {&e.iKey, u"key"_s},
                                                              {&e.iType, u"type"_s},      {&e.iViewType, u"kind"_s},
                                                              {&e.iMinValue, u"min"_s},   {&e.iMaxValue, u"max"_s}};
        for (const auto& number : numbers) {
            const QString* text = number.first;
            CheckNumber([text] { (void)ValueToInt(*text); }, entry, [&number] { return number.second; });
        }
        if (e.iChoices.isEmpty())
            continue;
        const std::int32_t type = ValueToInt(e.iType);
        for (qsizetype j = 0; j < e.iChoices.size(); ++j) {
            const QString& value = e.iChoices[j].iValue;
            const auto key = [j] { return ChoicePlace(j) + u".value"_s; };
            if (type == kTypeInteger)
                CheckNumber([&value] { (void)ValueToInt(value); }, entry, key);
            else if (type == kTypeReal)
                CheckNumber([&value] { (void)ValueToReal(value); }, entry, key);
        }
    }
}

} // namespace zentri
