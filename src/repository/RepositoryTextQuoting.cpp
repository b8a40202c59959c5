// Quoting string values for a text repository source.
#include "RepositoryTextQuoting.h"

using namespace Qt::StringLiterals;

namespace zentri {

// The converter takes the character after a backslash as it stands, save for a few letters that
// name control characters: without the escapes a backslash or a line break would reach the phone
// as other text, and a double quote would end the string early.
QString QuotedRepositoryString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"_s; break;
        case u'"': out += u"\\\""_s; break;
        case u'\r': out += u"\\r"_s; break;
        case u'\n': out += u"\\n"_s; break;
        default: out += c;
        }
    }
    out += u'"';
    return out;
}

} // namespace zentri
