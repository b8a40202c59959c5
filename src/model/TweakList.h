// The tweak list of the open plugin (entries) and the list box line mirror it keeps in step.
#pragma once

#include "TweakEntry.h"

#include <QList>

namespace zentri {

// What shows the tweak list line for line. The window's list box implements it; every change
// of the tweak list reaches it in the same step, so the two can never drift apart.
class TweakListMirror
{
public:
    virtual ~TweakListMirror() = default;
    virtual void AppendLine(const QString& line) = 0;
    virtual void ReplaceLine(qsizetype index, const QString& line) = 0; // the line stays selected
    virtual void RemoveLine(qsizetype index) = 0;
    virtual void SwapLines(qsizetype a, qsizetype b) = 0;
    virtual void ClearLines() = 0;
};

// The only operations ever performed on the tweak list: append, replace, delete, swap with a
// neighbour, clear, and walking it read-only. An index the list does not have is refused with
// "List index out of bounds (%d)" and changes nothing.
class TweakList
{
public:
    explicit TweakList(TweakListMirror* mirror = nullptr) : m_mirror(mirror) {}
    TweakList(const TweakList&) = delete;
    TweakList& operator=(const TweakList&) = delete;

    void Append(const TweakEntry& entry);
    void Append(TweakEntry&& entry);
    void Replace(qsizetype index, const TweakEntry& entry);
    void Delete(qsizetype index);
    void Swap(qsizetype index, qsizetype neighbour); // neighbour is index - 1 or index + 1
    void Clear();

    qsizetype Count() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    const TweakEntry& At(qsizetype index) const;
    const QList<TweakEntry>& Entries() const { return m_entries; }
    QList<TweakEntry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<TweakEntry>::const_iterator end() const { return m_entries.cend(); }

private:
    void CheckIndex(qsizetype index) const;

    QList<TweakEntry> m_entries;
    TweakListMirror* m_mirror;
};

} // namespace zentri
