// The tweak list operations, each changing an entry and its mirror line together.
#include "TweakList.h"

#include "base/Error.h"

namespace zentri {

void TweakList::CheckIndex(qsizetype index) const
{
    if (index < 0 || index >= m_entries.size())
        throw ListIndexError(index);
}

const TweakEntry& TweakList::At(qsizetype index) const
{
    CheckIndex(index);
    return m_entries[index];
}

void TweakList::Append(const TweakEntry& entry)
{
    Append(TweakEntry(entry));
}

void TweakList::Append(TweakEntry&& entry)
{
    // Without a mirror (the companion, the tests) nobody reads the line, which is not made then.
    if (!m_mirror) {
        m_entries.append(std::move(entry));
        return;
    }
    const QString line = EntryLine(entry);
    m_entries.append(std::move(entry));
    m_mirror->AppendLine(line);
}

void TweakList::Replace(qsizetype index, const TweakEntry& entry)
{
    CheckIndex(index);
    const QString line = EntryLine(entry);
    m_entries[index] = entry;
    if (m_mirror)
        m_mirror->ReplaceLine(index, line);
}

void TweakList::Delete(qsizetype index)
{
    CheckIndex(index);
    m_entries.removeAt(index);
    if (m_mirror)
        m_mirror->RemoveLine(index);
}

void TweakList::Swap(qsizetype index, qsizetype neighbour)
{
    CheckIndex(index);
    CheckIndex(neighbour);
    if (neighbour != index - 1 && neighbour != index + 1)
        throw ListIndexError(neighbour);
    m_entries.swapItemsAt(index, neighbour);
    if (m_mirror)
        m_mirror->SwapLines(index, neighbour);
}

void TweakList::Clear()
{
    m_entries.clear();
    if (m_mirror)
        m_mirror->ClearLines();
}

} // namespace zentri
