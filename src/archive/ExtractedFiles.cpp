// The files an extraction into memory gave, looked up as a target folder would be.
#include "ExtractedFiles.h"

#include <QFile>
#include <QStringList>
#include <climits>

using namespace Qt::StringLiterals;

namespace zentri {

bool ExtractedFiles::FitsFileSystem(const QString& fileName)
{
    return Key(fileName).size() <= NAME_MAX;
}

const QByteArray* ExtractedFiles::Find(const QString& relativePath) const
{
    // Empty parts and "." before the name stay in the folder; the folder holds no folders, so
    // anything after a name ("x/y", "x/.", "x/") leads nowhere, and so does "..".
    if (relativePath.endsWith(u'/'))
        return nullptr;
    QString name;
    for (const QString& part : relativePath.split(u'/')) {
        if (part.isEmpty() || (name.isEmpty() && part == u"."_s))
            continue;
        if (!name.isEmpty())
            return nullptr;
        name = part;
    }
    if (name.isEmpty() || name == u".."_s)
        return nullptr;
    const auto file = m_files.find(Key(name));
    return file == m_files.end() ? nullptr : &file->second;
}

QByteArray ExtractedFiles::Key(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

} // namespace zentri
