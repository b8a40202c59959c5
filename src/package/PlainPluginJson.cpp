// Reading the JSON form of a plugin in one pass: the form's keys looked for where the form has
// them, strings decoded straight into the tweak entries' texts, and the first departure from the
// plain shape giving up, so that Qt's parser and its messages take the text instead.
#include "PlainPluginJson.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace zentri {
namespace {

// Larger texts are left to Qt's parser, whose own limits then decide.
constexpr qsizetype kMostPlainBytes = 64 * 1024 * 1024;

constexpr std::array<QByteArrayView, 5> kHeaderKeys{"title", "description", "uid", "file", "tweaks"};
constexpr std::array<QByteArrayView, 9> kEntryKeys{"name", "description", "repository", "key",    "type",
                                                   "kind", "min",         "max",        "choices"};
constexpr std::array<QByteArrayView, 2> kChoiceKeys{"label", "value"};

// Whether a code point is a noncharacter (U+FDD0..U+FDEF, and the last two of every plane).
bool IsNoncharacter(std::uint32_t c)
{
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

class PlainReader
{
public:
    explicit PlainReader(QByteArrayView json) : m_at(json.data()), m_end(json.data() + json.size()) {}

    bool Plugin(PluginJson& plugin)
    {
        const bool read = Object(kHeaderKeys, [&](std::size_t key) {
            switch (key) {
            case 0: return String(plugin.header.title);
            case 1: return String(plugin.header.description);
            case 2: return String(plugin.header.uidDigits);
            case 3: return String(plugin.header.packageName);
            default:
                return Array([&] {
                    TweakEntry entry;
                    if (!Entry(entry))
                        return false;
                    plugin.entries.append(std::move(entry));
                    return true;
                });
            }
        });
        SkipSpace();
        return read && m_at == m_end;
    }

private:
    bool Entry(TweakEntry& e)
    {
        QString* const texts[] = {&e.iName, &e.iDescription, &e.iUid,      &e.iKey,
                                  &e.iType, &e.iViewType,    &e.iMinValue, &e.iMaxValue};
        const bool read = Object(kEntryKeys, [&](std::size_t key) {
            if (key < std::size(texts))
                return SharedString(*texts[key], key);
            // The choices gather in a list of the reader's own, which keeps its room from entry to
            // entry, and go to the entry at their final size.
            m_choices.clear();
            const bool choices = Array([&] {
                const std::size_t slot = std::size(texts) + 2 * m_choices.size();
                TweakChoice& choice = m_choices.emplace_back();
                return Object(kChoiceKeys, [&](std::size_t field) {
                    return SharedString(field == 0 ? choice.iDescription : choice.iValue, slot + field);
                });
            });
            e.iChoices = QList<TweakChoice>(std::make_move_iterator(m_choices.begin()),
                                            std::make_move_iterator(m_choices.end()));
            return choices;
        });
        e.iChoiceCount = QString::number(e.iChoices.size());
        return read;
    }

    void SkipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool Take(char c)
    {
        SkipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    // An object with exactly the keys given, each once; value(index of the key) reads its value.
    template <std::size_t N, typename Value> bool Object(const std::array<QByteArrayView, N>& keys, Value value)
    {
        static_assert(N < 32);
        if (!Take('{'))
            return false;
        std::uint32_t seen = 0;
        do {
            const std::size_t key = Key(keys);
            if (key == N || (seen & (1u << key)) != 0 || !Take(':') || !value(key))
                return false;
            seen |= 1u << key;
        } while (Take(','));
        return Take('}') && seen == (1u << N) - 1;
    }

    // An array whose every element element() reads; an empty one too.
    template <typename Element> bool Array(Element element)
    {
        if (!Take('['))
            return false;
        if (Take(']'))
            return true;
        do {
            if (!element())
                return false;
        } while (Take(','));
        return Take(']');
    }

    // The index of a key among keys, N for any other string or for none.
    template <std::size_t N> std::size_t Key(const std::array<QByteArrayView, N>& keys)
    {
        if (!Take('"'))
            return N;
        const char* start = m_at;
        while (m_at < m_end && *m_at != '"' && *m_at != '\\')
            ++m_at;
        if (m_at == m_end || *m_at != '"')
            return N;
        const QByteArrayView name(start, m_at - start);
        ++m_at;
        for (std::size_t i = 0; i < N; ++i) {
            if (keys[i] == name)
                return i;
        }
        return N;
    }

    // A string: printable ASCII without escapes is taken as it stands; anything else is decoded
    // unit by unit, into room for as many units as the string has bytes.
    bool String(QString& out)
    {
        const char* start = nullptr;
        qsizetype length = 0;
        bool plain = true;
        return Quoted(start, length, plain) && Text(out, start, length, plain);
    }

    // A string of an entry's field or of its choice number j's label or value (the slot), shared
    // with the same field's text of the entry before when both are written with the same bytes:
    // the texts that repeat from entry to entry (a type, a range, a list of choices) are then
    // held once instead of once per entry.
    bool SharedString(QString& out, std::size_t slot)
    {
        if (slot >= m_before.size())
            m_before.resize(slot + 1);
        Before& before = m_before[slot];
        // The same bytes followed by a quote are read as they were read before, up to that quote.
        SkipSpace();
        if (before.start != nullptr && m_end - m_at > before.length + 1 && *m_at == '"' &&
            m_at[before.length + 1] == '"' &&
            std::memcmp(before.start, m_at + 1, static_cast<std::size_t>(before.length)) == 0) {
            m_at += before.length + 2;
            out = before.text;
            return true;
        }
        const char* start = nullptr;
        qsizetype length = 0;
        bool plain = true;
        if (!Quoted(start, length, plain) || !Text(out, start, length, plain))
            return false;
        before = {start, length, out};
        return true;
    }

    // Finds the string's closing quote: start and length of what stands between the quotes, and
    // whether it is printable ASCII without escapes. The reader stands behind the closing quote.
    bool Quoted(const char*& start, qsizetype& length, bool& plain)
    {
        if (!Take('"'))
            return false;
        start = m_at;
        while (m_at < m_end && *m_at != '"') {
            const auto b = static_cast<unsigned char>(*m_at);
            plain = plain && b >= 0x20 && b < 0x7F && b != '\\';
            if (b == '\\' && m_end - m_at < 2)
                return false;
            m_at += b == '\\' ? 2 : 1;
        }
        if (m_at >= m_end)
            return false;
        length = m_at - start;
        ++m_at;
        return true;
    }

    // The text of a string found by Quoted.
    bool Text(QString& out, const char* start, qsizetype length, bool plain)
    {
        if (plain) {
            out = QString::fromLatin1(start, length);
            return true;
        }
        const char* const behind = m_at;
        m_at = start;
        const bool decoded = DecodedString(out, length);
        m_at = behind;
        return decoded;
    }

    bool DecodedString(QString& out, qsizetype bytes)
    {
        // Every byte gives at most one UTF-16 unit; a 4-byte sequence two.
        out.resize(bytes);
        char16_t* units = reinterpret_cast<char16_t*>(out.data());
        qsizetype n = 0;
        const auto continuation = [this](qsizetype i, unsigned char low, unsigned char high) -> int {
            if (m_end - m_at <= i)
                return -1;
            const auto b = static_cast<unsigned char>(m_at[i]);
            return b >= low && b <= high ? (b & 0x3F) : -1;
        };
        while (m_at < m_end) {
            const auto b = static_cast<unsigned char>(*m_at);
            if (b == '"') {
                ++m_at;
                out.truncate(n);
                return true;
            }
            if (b < 0x20 || b == 0x7F)
                return false;
            if (b == '\\') {
                if (m_end - m_at < 2)
                    return false;
                char16_t c = 0;
                switch (m_at[1]) {
                case '"': c = u'"'; break;
                case '\\': c = u'\\'; break;
                case '/': c = u'/'; break;
                case 'b': c = u'\b'; break;
                case 'f': c = u'\f'; break;
                case 'n': c = u'\n'; break;
                case 'r': c = u'\r'; break;
                case 't': c = u'\t'; break;
                default: return false; // \u and anything else: Qt's parser decides
                }
                units[n++] = c;
                m_at += 2;
                continue;
            }
            if (b < 0x80) {
                units[n++] = b;
                ++m_at;
                continue;
            }
            // Well-formed UTF-8 only: no overlong form, no surrogate, nothing past U+10FFFF.
            std::uint32_t c = 0;
            qsizetype length = 0;
            if (b >= 0xC2 && b <= 0xDF) {
                const int c1 = continuation(1, 0x80, 0xBF);
                if (c1 < 0)
                    return false;
                c = (b & 0x1Fu) << 6 | static_cast<std::uint32_t>(c1);
                length = 2;
            } else if (b >= 0xE0 && b <= 0xEF) {
                const int c1 = continuation(1, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF);
                const int c2 = continuation(2, 0x80, 0xBF);
                if (c1 < 0 || c2 < 0)
                    return false;
                c = (b & 0x0Fu) << 12 | static_cast<std::uint32_t>(c1) << 6 | static_cast<std::uint32_t>(c2);
                length = 3;
            } else if (b >= 0xF0 && b <= 0xF4) {
                const int c1 = continuation(1, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF);
                const int c2 = continuation(2, 0x80, 0xBF);
                const int c3 = continuation(3, 0x80, 0xBF);
                if (c1 < 0 || c2 < 0 || c3 < 0)
                    return false;
                c = (b & 0x07u) << 18 | static_cast<std::uint32_t>(c1) << 12 | static_cast<std::uint32_t>(c2) << 6 |
                    static_cast<std::uint32_t>(c3);
                length = 4;
            } else {
                return false;
            }
            if (IsNoncharacter(c))
                return false;
            if (c >= 0x10000) {
                units[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                units[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                units[n++] = static_cast<char16_t>(c);
            }
            m_at += length;
        }
        return false;
    }

    // The bytes and the text of a field's string in the entry read last.
    struct Before
    {
        const char* start = nullptr;
        qsizetype length = 0;
        QString text;
    };

    const char* m_at;
    const char* m_end;
    std::vector<TweakChoice> m_choices;
    std::vector<Before> m_before; // by slot: the entry's fields, then two for each choice
};

} // namespace

std::optional<PluginJson> ReadPlainPluginJson(QByteArrayView json)
{
    if (json.size() > kMostPlainBytes)
        return std::nullopt;
    PluginJson plugin;
    if (!PlainReader(json).Plugin(plugin))
        return std::nullopt;
    return plugin;
}

} // namespace zentri
