// The bytes of a text repository source as the UTF-8 its reader goes through.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zentri {

// The source's text as UTF-8: the bytes themselves after their byte order mark (and a second mark
// right after it, as a decoder of UTF-8 leaves out a mark at the start of what it is given), or
// those of a UTF-16LE source (after its mark FF FE, the form the phone's converter reads)
// converted into `converted`, a lone surrogate in its three-byte form, which no valid UTF-8
// holds: the reader then counts and reads each UTF-16 unit as the phone reads it. Throws Error
// "SOURCE:1:1: …" for other bytes.
QByteArrayView RepositorySourceUtf8(QByteArrayView bytes, const QString& sourceName, QByteArray& converted);

} // namespace zentri
