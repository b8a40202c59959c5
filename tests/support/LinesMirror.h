// A tweak list mirror for tests: the list box lines as a string list.
#pragma once

#include "model/TweakList.h"

#include <QStringList>

namespace zentri::test {

class LinesMirror : public TweakListMirror
{
public:
    void AppendLine(const QString& line) override { lines.append(line); }
    void ReplaceLine(qsizetype index, const QString& line) override { lines[index] = line; }
    void RemoveLine(qsizetype index) override { lines.removeAt(index); }
    void SwapLines(qsizetype a, qsizetype b) override { lines.swapItemsAt(a, b); }
    void ClearLines() override { lines.clear(); }

    QStringList lines;
};

} // namespace zentri::test
