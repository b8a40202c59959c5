// A text cut into its lines, for tests that compare printed text line by line.
#pragma once

#include <QString>
#include <QStringList>

namespace zentri::test {

// The lines of the text, without the empty piece after its final line break.
inline QStringList TextLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The comment lines of a dump after its three header lines ("cenrep", "version 1" and the
// repository's own line): the notes on what the text could not carry as it stands.
inline QStringList DumpNotes(const QString& text)
{
    QStringList notes;
    for (const QString& line : TextLines(text).mid(3))
        if (line.startsWith(u'#'))
            notes << line;
    return notes;
}

} // namespace zentri::test
