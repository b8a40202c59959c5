// Bounded reads and signature searches in the open archive file.
#include "ArchiveFileReads.h"

#include <algorithm>

namespace zentri {
namespace {

constexpr qint64 kScanPiece = 65535;

} // namespace

QByteArray ReadArchiveBytes(QFile& file, qint64 offset, qint64 length)
{
    const qint64 size = file.size();
    if (offset < 0 || length <= 0 || offset >= size)
        return {};
    length = std::min(length, size - offset);
    if (!file.seek(offset))
        return {};
    return file.read(length);
}

qint64 SignatureSearch::Find(std::uint32_t signature, qint64 from, qint64 needed)
{
    from = std::max<qint64>(from, 0);
    // Nothing lies between the last search's start and what it found (or the end, when it found
    // nothing), so a later start in that stretch has the same answer.
    if (const auto last = m_last.constFind(signature); last != m_last.cend() && last->needed == needed &&
                                                       from >= last->from && (last->found < 0 || from <= last->found))
        return last->found;
    const char pattern[4] = {static_cast<char>(signature), static_cast<char>(signature >> 8),
                             static_cast<char>(signature >> 16), static_cast<char>(signature >> 24)};
    qint64 found = -1;
    for (qint64 position = from; position + needed <= m_size;) {
        if (position < m_pieceStart || position + 4 > m_pieceStart + m_piece.size()) {
            m_pieceStart = position;
            m_piece = ReadArchiveBytes(m_file, position, kScanPiece);
            m_scanned = std::max(m_scanned, m_pieceStart + m_piece.size());
            AdvanceOrCancel(m_progress, m_scanned, m_size);
            if (m_piece.size() < 4)
                break;
        }
        const qsizetype at = m_piece.indexOf(QByteArrayView(pattern, 4), position - m_pieceStart);
        if (at >= 0) {
            if (m_pieceStart + at + needed <= m_size)
                found = m_pieceStart + at;
            break;
        }
        // Pieces overlap by three bytes so a signature across their border is still seen.
        position = m_pieceStart + m_piece.size() - 3;
        m_piece.clear();
    }
    m_last.insert(signature, {from, needed, found});
    return found;
}

} // namespace zentri
