// Reads of the open archive file at given offsets, never beyond its end and never more than it holds.
#pragma once

#include "base/Progress.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <cstdint>

namespace zentri {

// Up to length bytes from offset; fewer (or none) where the file ends first.
QByteArray ReadArchiveBytes(QFile& file, qint64 offset, qint64 length);

// Finds record signatures in the archive file, reading it in pieces of 65,535 bytes. It keeps the
// last piece and the last answer for each signature, so searches that move forward through the
// file (the scan of local headers, the search for data descriptors) read each byte about once
// however many candidates the file holds. After each piece it tells the progress how far into the
// file it has read (of the file's size), and throws Cancelled when the user has had enough.
class SignatureSearch
{
public:
    explicit SignatureSearch(QFile& file, Progress& progress = NoProgress())
        : m_file(file), m_progress(progress), m_size(file.size())
    {}

    // The position of the first signature at or after from with at least needed bytes from it to
    // the file's end; -1 when there is none.
    qint64 Find(std::uint32_t signature, qint64 from, qint64 needed);

private:
    struct LastAnswer
    {
        qint64 from;
        qint64 needed;
        qint64 found;
    };

    QFile& m_file;
    Progress& m_progress;
    qint64 m_size;
    qint64 m_scanned = 0; // the furthest byte read so far, as the progress is told
    qint64 m_pieceStart = 0;
    QByteArray m_piece;
    QHash<std::uint32_t, LastAnswer> m_last;
};

} // namespace zentri
