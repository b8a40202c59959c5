// JSON text written by hand, for outputs whose layout is fixed: the same data always gives the
// same bytes, keys in the writer's order and two-space indents, which Qt's writer does not keep.
#pragma once

#include <QString>

namespace zentri {

// A JSON string: quotes, backslashes and control characters escaped, a lone surrogate as \u, every
// other character as it is (the whole text becomes UTF-8 at the end).
void AppendJsonString(QString& out, const QString& text);

// `indent` spaces, then the key as a JSON string and ": ", for the value to follow.
void AppendJsonKey(QString& out, int indent, const QString& key);

} // namespace zentri
