// An independent walk over a binary repository file's layout, for tests: checks that both counts
// match the records, that policy keys and setting keys agree and rise, and that nothing follows;
// yields each setting's type byte and value bytes by key.
#pragma once

#include "base/ByteReader.h"

#include <QByteArray>
#include <QList>
#include <QMap>

namespace zentri::test {

struct Setting
{
    int type;
    QByteArray value;
};

inline QMap<qint32, Setting> Settings(const QByteArray& file)
{
    ByteReader in(file);
    in.Skip(29);
    const qint32 policies = in.I32();
    QList<qint32> policyKeys;
    for (qint32 i = 0; i < policies && in.Ok(); ++i) {
        policyKeys.append(in.I32());
        in.Skip(26);
    }
    in.Skip(22 + 16);
    const qint32 count = in.I32();
    if (count != policies)
        qFatal("counts differ");
    QMap<qint32, Setting> settings;
    qint32 previous = 0;
    for (qint32 i = 0; i < count && in.Ok(); ++i) {
        const qint32 key = in.I32();
        if (key <= previous || key != policyKeys.value(i))
            qFatal("keys out of order or unlike the policies");
        previous = key;
        in.Skip(4);
        const int type = in.U8();
        QByteArray value;
        if (type == 0)
            value = in.Bytes(4).toByteArray();
        else if (type == 1)
            value = in.Bytes(8).toByteArray();
        else {
            const int first = in.U8();
            const int length = (first & 1) ? ((first | in.U8() << 8) - 5) / 16 : (first - 2) / 8;
            value = in.Bytes(2 * length).toByteArray();
        }
        settings.insert(key, {type, value});
    }
    if (in.I32() != 0 || !in.Ok() || in.Remaining() != 0)
        qFatal("bad tail");
    return settings;
}

} // namespace zentri::test
