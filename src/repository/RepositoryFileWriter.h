// Writes the tweak list as the binary Central Repository file "fac" + UID + ".cre".
#pragma once

#include "model/TweakEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace zentri {

// "fac" + the plugin UID text + ".cre", exactly as typed.
QString RepositoryFileName(const QString& uidDigits);
// The repository UID: the hexadecimal number spelled "fac" followed by the plugin UID text.
std::int32_t RepositoryUid(const QString& uidDigits);

// The whole file. Every text is converted and every limit checked before anything is returned,
// so the first failure in key order is raised and nothing is half-built.
QByteArray RepositoryFileBytes(const QString& uidDigits, const QList<TweakEntry>& entries);

} // namespace zentri
