// Printing a decoded repository file as a text repository source, and the dump of a file on disk.
#include "RepositoryText.h"

#include "RepositoryTextInheritance.h"
#include "RepositoryTextLines.h"
#include "RepositoryTextPolicies.h"
#include "RepositoryTextUidLine.h"
#include "base/Error.h"
#include "base/HexText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr qint64 kMaxFileBytes = kMaxDumpedFileBytes;
// The text goes to its sink in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = 64 * 1024;

// The range forms the text knows: "low high" and "low mask = m". A stored range with both a high
// key and a mask covers the union of the two, and is written as two lines.
QStringList Ranges(std::uint32_t low, std::uint32_t high, std::uint32_t mask)
{
    QStringList out;
    if (mask == 0 || high != 0)
        out << PrefixedHex(low) + u' ' + PrefixedHex(high);
    if (mask != 0)
        out << PrefixedHex(low) + u" mask = "_s + PrefixedHex(mask);
    return out;
}

QString RangeName(std::uint32_t low, std::uint32_t high, std::uint32_t mask)
{
    return mask == 0 ? u"диапазон %1..%2"_s.arg(PrefixedHex(low), PrefixedHex(high))
                     : u"диапазон %1..%2 с маской %3"_s.arg(PrefixedHex(low), PrefixedHex(high), PrefixedHex(mask));
}

// Collects the text in a buffer and hands it to the sink a piece at a time. A line is written
// straight into the buffer, in the room asked for it.
class PieceWriter
{
public:
    explicit PieceWriter(const RepositoryTextSink& sink) : m_sink(sink), m_buffer(kPieceBytes + kLineBytes) {}
    // Where the next `room` bytes of text go.
    char* Room(qsizetype room)
    {
        const std::size_t needed = m_used + static_cast<std::size_t>(room);
        if (needed > m_buffer.size())
            m_buffer.resize(needed);
        return m_buffer.data() + m_used;
    }
    void Line(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        char* const at = Room(utf8.size() + 1);
        std::memcpy(at, utf8.constData(), static_cast<std::size_t>(utf8.size()));
        EndLine(at + utf8.size());
    }
    // Ends the line written up to `end`, in the room asked for it and one byte more.
    void EndLine(char* end)
    {
        *end++ = '\n';
        m_used = static_cast<std::size_t>(end - m_buffer.data());
        if (m_used >= kPieceBytes)
            Flush();
    }
    void Flush()
    {
        if (m_used != 0)
            m_sink(QByteArrayView(m_buffer.data(), static_cast<qsizetype>(m_used)));
        m_used = 0;
    }

private:
    static constexpr std::size_t kLineBytes = 16 * 1024; // more than most lines need

    const RepositoryTextSink& m_sink;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

} // namespace

void WriteRepositoryText(const AnyRepositoryFileView& file, const RepositoryTextSink& sink)
{
    const bool givenFlags = file.version >= kFirstVersionWithGivenFlags;
    QStringList notes;
    QStringList sections;

    if (file.version >= kFirstVersionWithKeyspaceType && file.keyspaceType == kProtectedKeyspace)
        sections << u"protected"_s;
    if (file.owner != 0)
        sections << u"[owner]"_s << PrefixedHex(file.owner);
    if (file.timeStamp != 0)
        sections << u"[timestamp]"_s << QString::number(file.timeStamp);

    sections << u"[defaultMeta]"_s << PrefixedHex(file.defaultMeta);
    for (const RangeMeta& range : file.rangeMeta) {
        const QStringList forms = Ranges(range.iLowKey, range.iHighKey, range.iKeyMask);
        if (forms.size() > 1)
            notes << u"# %1 метаданных записан двумя строками"_s.arg(
                RangeName(range.iLowKey, range.iHighKey, range.iKeyMask));
        for (const QString& form : forms)
            sections << form + u' ' + PrefixedHex(range.iMeta);
    }

    // A default policy the text leaves out is always fail; a single policy's left out one is the
    // default policy as the phone holds it.
    sections << u"[platsec]"_s;
    const QString defaultName = u"политика по умолчанию"_s;
    PolicyTexts texts;
    if (givenFlags) {
        const AccessPolicyView defaults{0, file.defaultPolicyHighKey, file.defaultPolicyKeyMask, file.defaultReadPolicy,
                                        file.defaultWritePolicy};
        const auto name = [&] { return defaultName; };
        const GivenPolicies given =
            PoliciesToGive(defaults, AlwaysFailPolicy(), AlwaysFailPolicy(), false, name, notes);
        QStringList parts;
        if (given.read)
            parts << QString::fromUtf8(texts.Text(texts.Index(file.defaultReadPolicy, false, name, notes)));
        if (given.write)
            parts << QString::fromUtf8(texts.Text(texts.Index(file.defaultWritePolicy, true, name, notes)));
        if (!parts.isEmpty())
            sections << parts.join(u' ');
    } else {
        sections << Policies(file.defaultReadPolicy, file.defaultWritePolicy, defaultName, notes);
    }
    for (const AccessPolicyView& range : file.rangePolicies) {
        const QString name = RangeName(range.iLowKey, range.iHighKey, range.iKeyMask);
        const QStringList forms = Ranges(range.iLowKey, range.iHighKey, range.iKeyMask);
        if (forms.size() > 1)
            notes << u"# %1 политик записан двумя строками"_s.arg(name);
        const QString policies = Policies(range.iReadPolicy, range.iWritePolicy, name, notes);
        for (const QString& form : forms)
            sections << form + u' ' + policies;
    }
    sections << u"[Main]"_s;

    // What each line carries, and the notes the lines need, before the first line is written.
    const LinePlans plans = PlanSettingLines(file, texts, notes);

    PieceWriter out(sink);
    out.Line(u"cenrep"_s);
    out.Line(u"version 1"_s);
    out.Line(RepositoryUidLine(file.repositoryUid, file.version));
    if (file.uids[1] != 0 || file.uids[2] != 0x10202BE9 || file.streamPosition != 20)
        out.Line(u"# Заголовок файла: UID %1 %2 %3, данные со смещения %4"_s
                     .arg(PrefixedHex(file.uids[0]), PrefixedHex(file.uids[1]), PrefixedHex(file.uids[2]))
                     .arg(file.streamPosition));
    if (file.version >= kFirstVersionWithKeyspaceType && file.keyspaceType != 0 &&
        file.keyspaceType != kProtectedKeyspace)
        out.Line(u"# Тип пространства ключей %1 не имеет записи в тексте"_s.arg(file.keyspaceType));
    if (!file.deletedSettings.empty()) {
        QStringList keys;
        for (const std::uint32_t key : file.deletedSettings)
            keys << PrefixedHex(key);
        out.Line(u"# Удалённые настройки: "_s + keys.join(u' '));
    }
    for (const QString& line : notes + sections)
        out.Line(line);

    auto run = plans.Runs().cbegin();
    qsizetype runLeft = file.settings.empty() ? 0 : run->count;
    for (const SettingView& setting : file.settings) {
        if (runLeft == 0)
            runLeft = (++run)->count;
        --runLeft;
        const LinePlan& plan = run->plan;
        if (plan.written)
            out.EndLine(WriteSettingLine(out.Room(SettingLineRoom(setting, plan, texts) + 1), setting, plan, texts));
    }
    out.Flush();
}

void WriteRepositoryText(const AnyRepositoryFile& file, const RepositoryTextSink& sink)
{
    std::vector<QByteArray> held;
    WriteRepositoryText(ViewOfRepositoryFile(file, held), sink);
}

QString RepositoryText(const AnyRepositoryFile& file)
{
    QByteArray text;
    WriteRepositoryText(file, [&text](QByteArrayView piece) { text += piece; });
    return QString::fromUtf8(text);
}

void DumpRepositoryFile(const QString& path, const RepositoryTextSink& sink)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        throw CannotOpenFileError(path, reason);
    const qint64 size = file.size();
    if (size > kMaxFileBytes)
        throw Error(u"Файл репозитория «%1» слишком велик: %2 байт."_s.arg(path, QString::number(size)));
    // Read for the size it has and then on a piece at a time, up to one byte past the limit for a
    // file that grew meanwhile or tells no size: a read for the limit itself would reserve all of it.
    QByteArray bytes = file.read(std::min(size, kMaxFileBytes) + 1);
    while (file.error() == QFileDevice::NoError && bytes.size() <= kMaxFileBytes) {
        const QByteArray piece = file.read(std::min<qint64>(kMaxFileBytes + 1 - bytes.size(), 1 << 20));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFileError(path, file.errorString());
    DumpRepositoryBytes(bytes, path, sink);
}

void DumpRepositoryBytes(QByteArrayView bytes, const QString& path, const RepositoryTextSink& sink)
{
    if (bytes.size() > kMaxFileBytes)
        throw Error(u"Файл репозитория «%1» слишком велик: %2 байт."_s.arg(path, QString::number(bytes.size())));
    AnyRepositoryFileView decoded;
    try {
        decoded = ReadAnyRepositoryFileView(bytes);
    } catch (const Error& e) {
        static const QString prefix = u"Файл репозитория повреждён: "_s;
        const QString& message = e.Message();
        if (!message.startsWith(prefix))
            throw;
        throw Error(u"Файл репозитория «%1» повреждён: %2"_s.arg(path, message.mid(prefix.size())));
    }
    WriteRepositoryText(decoded, sink);
}

QString DumpRepositoryFile(const QString& path)
{
    QByteArray text;
    DumpRepositoryFile(path, [&text](QByteArrayView piece) { text += piece; });
    return QString::fromUtf8(text);
}

QString DumpRepositoryBytes(QByteArrayView bytes, const QString& path)
{
    QByteArray text;
    DumpRepositoryBytes(bytes, path, [&text](QByteArrayView piece) { text += piece; });
    return QString::fromUtf8(text);
}

} // namespace zentri
