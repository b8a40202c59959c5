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

} // namespace zentri::test
