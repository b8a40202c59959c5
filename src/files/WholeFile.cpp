// Whole-file reads and atomic whole-file writes.
#include "WholeFile.h"

#include "base/Error.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace zentri {

void WriteWholeFile(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        throw Error(u"Cannot create file \"%1\". %2"_s.arg(path, file.errorString()));
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"Cannot open file \"%1\". %2"_s.arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(u"Cannot open file \"%1\". %2"_s.arg(path, file.errorString()));
    return bytes;
}

} // namespace zentri
