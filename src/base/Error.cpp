// Texts shared by every error the program shows.
#include "Error.h"

namespace zentri {

QString ErrorDisplayText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

Error ListIndexError(qsizetype index)
{
    return Error(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace zentri
