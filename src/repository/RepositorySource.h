// The text source of the plugin's Central Repository ("cenrep" format), the form the SDK's
// converter reads: the same settings under the same keys as the binary repository file.
#pragma once

#include "model/TweakEntry.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace zentri {

// Appends the source lines to lines: nothing for an empty list; otherwise the header, the entry
// count, and each entry's field lines and choice lines followed by an empty line. Number texts
// are written as typed; string texts are quoted as QuotedRepositoryString does. A choice count
// or type code that is not a number throws the conversion error, leaving the lines appended so
// far in lines.
void RenderRepositorySource(const QList<TweakEntry>& entries, QStringList& lines);

// The same lines as one UTF-8 text, each ended by a line break; empty for an empty list. A choice
// count or type code that is not a number throws the conversion error.
QByteArray RepositorySourceUtf8(const QList<TweakEntry>& entries);

} // namespace zentri
