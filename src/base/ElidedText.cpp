// Eliding long quoted texts in messages.
#include "ElidedText.h"

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr QChar kEllipsis = QChar(0x2026);

// Replaces each piece between open and close that is longer than kMaxQuotedLength;
// returns the message as it is when it holds no such piece.
QString ElideQuotes(const QString& message, QChar open, QChar close)
{
    QString result;
    qsizetype done = 0;
    for (qsizetype start = message.indexOf(open); start >= 0;) {
        const qsizetype end = message.indexOf(close, start + 1);
        if (end < 0)
            break;
        const qsizetype inner = start + 1;
        if (end - inner > kMaxQuotedLength) {
            result += QStringView(message).sliced(done, inner - done);
            result += ElidedText(message.sliced(inner, end - inner));
            done = end;
        }
        start = message.indexOf(open, end + 1);
    }
    if (done == 0)
        return message;
    result += QStringView(message).sliced(done);
    return result;
}

} // namespace

QString ElidedText(const QString& text, qsizetype maxLength)
{
    if (text.size() <= maxLength || maxLength < 1)
        return text;
    qsizetype head = (maxLength - 1) / 2;
    qsizetype tailStart = text.size() - (maxLength - 1 - head);
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (tailStart < text.size() && text[tailStart].isLowSurrogate())
        ++tailStart;
    QString elided = text.first(head);
    elided += kEllipsis;
    elided += QStringView(text).sliced(tailStart);
    return elided;
}

QString ElidedMessage(const QString& message)
{
    // The same character opens and closes "…": the pieces between pairs are the quotes.
    return ElidedText(ElideQuotes(ElideQuotes(message, u'«', u'»'), u'"', u'"'), kMaxMessageLength);
}

} // namespace zentri
