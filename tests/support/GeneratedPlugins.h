// Plugins made up from a seeded random generator, with every kind and type, 0 to 45 choices and
// texts whose first characters cover every block a length prefix could be confused by: for the
// round trips through the package, the JSON form and the command line.
#pragma once

#include "model/PluginHeader.h"
#include "model/TweakEntry.h"

#include <QRandomGenerator>
#include <QStringList>

namespace zentri::test {

using namespace Qt::StringLiterals;

// Texts whose first characters cover every block a length prefix could be confused by.
inline QString Text(QRandomGenerator& random)
{
    static const QStringList firsts{u"A"_s, u"Я"_s, u"Ā"_s, u"—"_s, u"😀"_s, u"\u0004"_s, u"ÿ"_s, u"\u0400"_s};
    static const QList<int> lengths{0, 1, 4, 31, 32, 100, 1024};
    const int length = lengths[random.bounded(lengths.size() - (random.bounded(10) == 0 ? 0 : 1))];
    if (length == 0)
        return QString();
    QString text = firsts[random.bounded(firsts.size())];
    while (text.size() < length)
        text += QChar(static_cast<char16_t>(u'a' + random.bounded(26)));
    if (text.size() > length) // a surrogate pair in a one-unit text
        text = text.left(length - 1) + u'x';
    return text.left(length);
}

// A plugin in the form the reader gives back: the UID in "0x" and eight upper-case digits, other
// numbers in decimal, real choice values in their shortest form.
inline TweakEntry Entry(QRandomGenerator& random)
{
    static const QStringList reals{u"1.5"_s, u"-0.25"_s, u"2"_s, u"0"_s, u"1e+20"_s, u"0.1"_s};
    const int kind = random.bounded(1, 7);
    const int type = kind == 1 ? random.bounded(253, 256) : (kind == 2 || kind == 3) ? 254 : 255;
    const int choices = (kind == 1 || kind == 4) ? random.bounded(kind == 4 ? 1 : 0, 46) : 0;
    TweakEntry e{Text(random),
                 Text(random),
                 u"0x%1"_s.arg(random.generate(), 8, 16, QLatin1Char('0')).toUpper().replace(u"0X"_s, u"0x"_s),
                 QString::number(static_cast<qint32>(random.generate())),
                 QString::number(type),
                 QString::number(kind),
                 QString::number(random.bounded(-1000, 1000)),
                 QString::number(static_cast<qint32>(random.generate())),
                 QString::number(choices),
                 {}};
    for (int j = 0; j < choices; ++j) {
        QString value = type == 253   ? reals[random.bounded(reals.size())]
                        : type == 254 ? Text(random)
                                      : QString::number(static_cast<qint32>(random.generate()));
        e.iChoices.append({Text(random), value});
    }
    return e;
}

// A whole plugin: the header's texts and one to five entries.
inline void GeneratePlugin(QRandomGenerator& random, const QString& pluginName, PluginHeader& header,
                           QList<TweakEntry>& entries)
{
    header.title = Text(random);
    header.description = Text(random);
    header.uidDigits = QString::number(random.bounded(0x100000), 16).toUpper();
    header.packageName = pluginName;
    entries.clear();
    const int count = random.bounded(1, 6);
    for (int i = 0; i < count; ++i)
        entries.append(Entry(random));
}

} // namespace zentri::test
