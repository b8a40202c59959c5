// Quoting string values for a text repository source.
#include "RepositoryTextQuoting.h"

using namespace Qt::StringLiterals;

namespace zentri {

// The converter takes the character after a backslash as it stands, save for a few letters that
// name control characters: without the escapes a backslash or a line break would reach the phone
// as other text, and a double quote would end the string early.
QStringView RepositoryStringEscape(char16_t c)
{
    switch (c) {
    case u'\\': return u"\\\\";
    case u'"': return u"\\\"";
    case u'\r': return u"\\r";
    case u'\n': return u"\\n";
    default: return {};
    }
}

QString QuotedRepositoryString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (const QStringView escape = RepositoryStringEscape(c.unicode()); !escape.isEmpty())
            out += escape;
        else
            out += c;
    }
    out += u'"';
    return out;
}

} // namespace zentri
