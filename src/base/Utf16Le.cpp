// Converting texts to UTF-16LE bytes and back.
#include "Utf16Le.h"

#include <QtEndian>

namespace zentri {

QByteArray Utf16LeBytes(QStringView text)
{
    // Two bytes per code unit; they are left uninitialized because the conversion below fills
    // every one.
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    if (!text.isEmpty())
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

QString Utf16LeText(QByteArrayView bytes)
{
    // Integer division drops a last odd byte: 5 bytes give 2 code units, and the fifth byte is
    // never read.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    if (!text.isEmpty())
        qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}

} // namespace zentri
