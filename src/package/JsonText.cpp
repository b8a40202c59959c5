// JSON strings and keys written by hand.
#include "JsonText.h"

using namespace Qt::StringLiterals;

namespace zentri {

void AppendJsonString(QString& out, const QString& text)
{
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.sliced(i, 2);
            ++i;
        } else if (c == u'"') {
            out += u"\\\""_s;
        } else if (c == u'\\') {
            out += u"\\\\"_s;
        } else if (c == u'\n') {
            out += u"\\n"_s;
        } else if (c == u'\r') {
            out += u"\\r"_s;
        } else if (c == u'\t') {
            out += u"\\t"_s;
        } else if (c < 0x20 || QChar::isSurrogate(c)) {
            out += u"\\u"_s + QString::number(c, 16).rightJustified(4, u'0');
        } else {
            out += QChar(c);
        }
    }
    out += u'"';
}

void AppendJsonKey(QString& out, int indent, const QString& key)
{
    out += QString(indent, u' ');
    AppendJsonString(out, key);
    out += u": "_s;
}

} // namespace zentri
