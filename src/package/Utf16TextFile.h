// The UTF-16 text file that holds the descriptor and the converter's source: a byte order mark,
// then little-endian code units, every line ended by CR LF.
#pragma once

#include "platform/WholeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <limits>

namespace zentri {

inline constexpr qsizetype kAllLines = std::numeric_limits<qsizetype>::max();

// FF FE, then each line's code units followed by 0D 00 0A 00, the last line included; no lines
// give the two bytes FF FE alone.
QByteArray Utf16TextBytes(const QStringList& lines);

// The lines of a file's bytes, whatever they hold: a leading FF FE is skipped, the rest is taken
// as UTF-16 little-endian code units as they are (an odd last byte is no code unit). A line ends
// at CR LF, a lone CR or a lone LF; a NUL ends the text; a break at the very end makes no empty
// line. At most maxLines lines are decoded, so a reader that needs a few never builds the rest.
QStringList Utf16TextLines(QByteArrayView bytes, qsizetype maxLines = kAllLines);

// Writes the lines in place of any file of that name, atomically: a write that fails leaves the
// old file as it was. "Cannot create file "%s". %s" when the file cannot be written.
void WriteUtf16TextFile(const QString& path, const QStringList& lines,
                        FileDurability durability = FileDurability::Synced);

// Reads the whole file and cuts it into lines as Utf16TextLines does.
// "Cannot open file "%s". %s" when the file cannot be opened or read.
QStringList ReadUtf16TextFile(const QString& path, qsizetype maxLines = kAllLines);

} // namespace zentri
