// Texts shared by every error the program shows.
#include "Error.h"

namespace zentri {

QString ErrorDisplayText(const QString& message)
{
    // Compares UTF-16 code units with '.' (0x2E), so a letter or digit gets a full stop. ")"
    // (0x29) does not, so ListIndexError's "(5)" stays as it is. An empty message stays empty.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

Error CannotOpenFileError(const QString& path, const QString& reason)
{
    return Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

Error CannotCreateFileError(const QString& path, const QString& reason)
{
    return Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

Error ListIndexError(qsizetype index)
{
    return Error(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace zentri
