// JSON text written by hand, for outputs whose layout is fixed: the same data always gives the
// same bytes, keys in the writer's order and two-space indents, which Qt's writer does not keep.
#pragma once

#include "base/Utf8Output.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace zentri {

// The JSON text as it is written: UTF-8 bytes straight into one buffer, which grows as needed.
class JsonWriter
{
public:
    explicit JsonWriter(qsizetype expected = 256) : m_out(expected) {}

    // Bytes as they stand: punctuation, layout, numbers.
    void Literal(QByteArrayView text) { m_out.Append(text); }

    // A JSON string: quotes, backslashes and control characters escaped, a lone surrogate as \u,
    // every other character as it is, in UTF-8.
    void Quoted(QStringView text);

    // The same for a text whose characters stay where they are, unchanged, for as long as the
    // writer is used (the fields of a plugin being written): one written before from the same
    // characters is copied from where it was written, not encoded again. The decoder shares one
    // text among equal values, and a large plugin repeats a few labels and values thousands of times.
    void QuotedLasting(QStringView text);

    // `indent` spaces, then the key in quotes and ": ", for the value to follow. Keys are the
    // writer's own ASCII words and need no escapes.
    void Key(int indent, QByteArrayView key);

    // Key, the value as a JSON string, then ",\n".
    void Field(int indent, QByteArrayView key, QStringView value);

    // Where the bytes from `from` (an earlier Size) to the end were written, and a copy of them
    // appended again: a part of the text that repeats is written once.
    qsizetype Size() const { return m_out.Size(); }
    WrittenTexts::Place Written(qsizetype from) const { return m_out.Written(from); }
    void AppendCopy(WrittenTexts::Place place) { m_out.AppendCopy(place); }

    // The text written so far; the writer is empty afterwards.
    QByteArray Take() { return m_out.Take(); }

private:
    Utf8Output m_out;
};

} // namespace zentri
