// Writes the tweak list as the binary Central Repository file "fac" + UID + ".cre".
#pragma once

#include "model/TweakEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace zentri {

// "fac" + the plugin UID text + ".cre", exactly as typed.
QString RepositoryFileName(const QString& setUid);
// The repository UID: the hexadecimal number spelled "fac" followed by the plugin UID text.
std::int32_t RepositoryUid(const QString& setUid);

// Appenders to the two buffers the file is assembled from. WritePolicy for key 0 appends the
// tail of the policy section (no range policies, default read and write policies) instead.
void WritePolicy(QByteArray& policies, std::int32_t key);
void WriteStringSetting(QByteArray& settings, std::int32_t key, const QString& text);
void WriteIntSetting(QByteArray& settings, std::int32_t key, std::int32_t value);
void WriteRealSetting(QByteArray& settings, std::int32_t key, double value);

// The whole file. Every text is converted and every limit checked before anything is returned,
// so the first failure in key order is raised and nothing is half-built.
QByteArray RepositoryFileBytes(const QString& setUid, const QList<TweakEntry>& entries);

// Builds the file in memory, then writes it in place of any file of that name; a conversion
// failure or a refused entry leaves no file. "Cannot create file "%s". %s" when it cannot be written.
void WriteRepositoryFile(const QString& path, const QString& setUid, const QList<TweakEntry>& entries);

} // namespace zentri
