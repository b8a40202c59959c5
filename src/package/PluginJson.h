// The JSON form of a plugin: the header's four texts and the tweak list, every field the text
// the editor holds, in a fixed order, for version control, review and scripts.
#pragma once

#include "model/PluginHeader.h"
#include "model/TweakEntry.h"

#include <QByteArray>
#include <QList>

namespace zentri {

struct PluginJson
{
    PluginHeader header;
    QList<TweakEntry> entries;
};

// UTF-8, two-space indents, keys always in the same order, one object per entry and one line per
// choice, a line break at the end: the same plugin always gives the same bytes, and a change to
// one field shows as a change to one line. Texts are JSON strings; a lone UTF-16 surrogate is
// kept as a \u escape, so every text of a repository file comes back unchanged.
QByteArray PluginToJson(const PluginHeader& header, const QList<TweakEntry>& entries);

// The plugin of a JSON text written by PluginToJson or by hand. Every key must be there with a
// string (choices: an array of objects with "label" and "value"), and no other key may be:
// a typing mistake is refused, not ignored. The entry's choice count is the number of its choices.
// Throws Error naming the place: "JSON: строка L, столбец C: …" for text that is no JSON, and
// "JSON: твик N, поле «key»: …" (or "JSON: поле «key»: …" for the header) for a wrong field.
// A key given twice in one object is refused with its line and column, as Qt's parser would keep
// only the last one.
PluginJson PluginFromJson(const QByteArray& json);

// Converts the plugin's numbers (the header's UID, each entry's repository, key, type, kind,
// limits and, for integer and real types, its choices' values) as the save converts them, in the
// order it does; the first that fails throws Error "JSON: твик N, поле «key»: <the save's reason>."
// ("JSON: поле «uid»: …" for the header), so the place of a bad value is named.
void CheckPluginNumbers(const PluginJson& plugin);

} // namespace zentri
