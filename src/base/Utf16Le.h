// Texts as UTF-16LE bytes and back, the form of text in repository files, descriptors and archives.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zentri {

// The text's UTF-16 code units, each little-endian, without a byte order mark or an end.
QByteArray Utf16LeBytes(QStringView text);

// The code units of the bytes, two by two, little-endian first; a last odd byte is left out.
// The bytes need no alignment.
QString Utf16LeText(QByteArrayView bytes);

} // namespace zentri
