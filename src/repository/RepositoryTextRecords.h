// The settings and single policies a text repository source compiles to, as the records the file
// holds, written as their lines are read.
#pragma once

#include "AnyRepositoryFileView.h"
#include "AnyRepositoryFileWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace zentri {

// Records written one after another into bytes that grow as room is asked for: the settings or
// the single policies of a file as they are read.
class RecordBytes
{
public:
    // Bytes set aside at once for what is expected; pages never written cost nothing.
    explicit RecordBytes(qsizetype expected) : m_bytes(std::max<qsizetype>(expected, 64), Qt::Uninitialized) {}

    // Where the next `room` bytes go; valid until the next call.
    char* Room(qsizetype room)
    {
        if (m_used + room > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + room));
        return m_bytes.data() + m_used;
    }
    // Ends the record written up to `end`, in the room last asked for.
    void Commit(const char* end) { m_used = end - m_bytes.constData(); }
    qsizetype Size() const { return m_used; }
    QByteArrayView Bytes() const { return QByteArrayView(m_bytes).first(m_used); }
    char* Data() { return m_bytes.data(); }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// The settings or single policies of the file as their records, written as their lines are read.
// Record is SettingView or AccessPolicyView, the form the file's reader finds them in.
template <typename Record> class Records
{
public:
    explicit Records(qsizetype expectedBytes) : m_bytes(expectedBytes) {}
    RecordBytes& Bytes() { return m_bytes; }
    // A record of the key is to be written at the end of the bytes.
    void Start(std::uint32_t key)
    {
        m_rising = m_rising && (m_count == 0 || key > m_lastKey);
        m_lastKey = key;
        ++m_count;
    }
    // The records, in rising key order (each key is there once). Mostly they came in that
    // order; otherwise they are found again in their bytes, as the file's reader finds them.
    LaidOutRecords InKeyOrder()
    {
        if (m_rising)
            return {m_count, m_bytes.Bytes()};
        struct Span
        {
            std::uint32_t key;
            qsizetype at;
            qsizetype size;
        };
        const QByteArrayView bytes = m_bytes.Bytes();
        std::vector<Span> spans;
        spans.reserve(static_cast<std::size_t>(m_count));
        Record record;
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype start = at;
            ReadStoredRecord(bytes, at, record);
            spans.push_back({KeyOf(record), start, at - start});
        }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.key < b.key; });
        m_sorted.reserve(bytes.size());
        for (const Span& span : spans)
            m_sorted.append(bytes.sliced(span.at, span.size));
        return {m_count, m_sorted};
    }

private:
    static std::uint32_t KeyOf(const SettingView& setting) { return setting.iKey; }
    static std::uint32_t KeyOf(const AccessPolicyView& policy) { return policy.iLowKey; }

    RecordBytes m_bytes;
    qsizetype m_count = 0;
    std::uint32_t m_lastKey = 0;
    bool m_rising = true;
    QByteArray m_sorted;
};

} // namespace zentri
