// Cutting the user's text that a message quotes (a name, a description, a path) to a length a
// person can read, so a message never echoes a huge text whole.
#pragma once

#include <QString>

namespace zentri {

// A quoted text longer than this is cut: it still names a file whose path has several long
// folder names, and it fits a few lines of a message box.
inline constexpr qsizetype kMaxQuotedLength = 200;
// A whole message, quotes and the system's reason together, is never longer than this.
inline constexpr qsizetype kMaxMessageLength = 2000;

// The text as it is when it has at most maxLength characters; otherwise its beginning and its end
// with "…" between them, maxLength characters in all, so both the start of a name and the file
// name at the end of a path stay visible. A character made of two UTF-16 units is never split.
QString ElidedText(const QString& text, qsizetype maxLength = kMaxQuotedLength);

// The message with every quoted piece, «…» or "…", cut as ElidedText cuts it, and the message as
// a whole cut to kMaxMessageLength: what a message box or the standard error shows.
QString ElidedMessage(const QString& message);

} // namespace zentri
