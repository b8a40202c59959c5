// A reader of quoted string values in a text repository source, for tests: the rule the phone's
// converter reads them by, written out on its own so the texts we write can be read back.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace zentri::test {

// The value that starts at pos with a double or single quote, read as the converter does: it
// runs to the first quote of the same kind that no backslash escapes; a backslash takes the next
// character as it stands, except "a b f n r v t 0", which stand for BEL, BS, FF, LF, CR, VT, TAB
// and NUL; raw characters, line breaks included, stand for themselves. Nothing when the closing
// quote is missing or the value is longer than 1024 characters; otherwise pos ends after the
// closing quote.
inline std::optional<QString> ReadQuotedValue(QStringView text, qsizetype& pos)
{
    constexpr qsizetype kMaxLength = 1024;
    if (pos >= text.size() || (text[pos] != u'"' && text[pos] != u'\''))
        return std::nullopt;
    const QChar quote = text[pos];
    QString value;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == quote) {
            if (value.size() > kMaxLength)
                return std::nullopt;
            pos = i + 1;
            return value;
        }
        if (c == u'\\') {
            if (++i == text.size())
                return std::nullopt;
            static constexpr QStringView kLetters = u"abfnrvt0";
            static constexpr char16_t kControls[] = {u'\a', u'\b', u'\f', u'\n', u'\r', u'\v', u'\t', u'\0'};
            const qsizetype letter = kLetters.indexOf(text[i]);
            c = letter < 0 ? text[i] : QChar(kControls[letter]);
        }
        value += c;
    }
    return std::nullopt;
}

} // namespace zentri::test
