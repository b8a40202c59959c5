// Writing packages: the first and second entry byte for byte, the file search, entry names, times
// and attributes, failures with what stays on disk, and the machine's ZIP tools reading what we write.
#include "archive/ArchiveMessages.h"
#include "archive/ZipArchive.h"
#include "base/ByteReader.h"
#include "support/RecordingPrompts.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zlib.h>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// One entry as an independent walk of the file finds it.
struct Entry
{
    QByteArray name8;
    QString unicodeName;
    quint16 flags = 0;
    quint16 time = 0;
    quint16 date = 0;
    quint32 attributes = 0;
    quint32 crc = 0;
    QByteArray data;
};

// Walks a package from its end record: the central directory right in front of it, every record
// with the one Unicode name field, and every local header agreeing with its central record, with
// data whose CRC-32 matches. Returns what is wrong, or an empty text.
QString Walk(const QByteArray& file, QList<Entry>* entries = nullptr)
{
    // The end record is taken as the file's last 22 bytes, which holds only while no archive
    // comment follows it; the commentLength check below rejects any package where that is not so.
    ByteReader in(file);
    in.Seek(file.size() - 22);
    zip::EndRecord end;
    // A package written here spans one disk and has no comment, so its count of entries on this
    // disk must equal the total; any other value fails the walk.
    if (!end.Read(in) || end.diskNumber != 0 || end.centralDirectoryDisk != 0 || end.commentLength != 0 ||
        end.entriesOnDisk != end.totalEntries)
        return u"end record"_s;
    // The central directory must end exactly where the end record starts. In
    // descriptorThenRepositoryFile the directory begins at 112 and is 82 bytes long, and 112 + 82
    // = 194 = 216 - 22.
    if (qint64(end.centralDirectoryOffset) + end.centralDirectorySize != file.size() - 22)
        return u"central directory not right before the end record"_s;
    in.Seek(end.centralDirectoryOffset);
    // Each CentralRecord::Read leaves `in` on the record's name. The name and extra field are read
    // next, so the reader stands on the following record when the loop repeats.
    for (int i = 0; i < end.totalEntries; ++i) {
        zip::CentralRecord c;
        // Only entries that are stored, with method 0 and both versions 20, pass. Their sizes must
        // be equal, and no flag but the UTF-8 name bit may be set.
        if (!c.Read(in) || c.versionMadeBy != 20 || c.versionNeeded != 20 || c.method != 0 ||
            (c.flags & ~zip::kFlagUtf8Name) != 0 || c.compressedSize != c.uncompressedSize || c.commentLength != 0 ||
            c.diskNumberStart != 0 || c.internalAttributes != 0)
            return u"central record %1"_s.arg(i);
        Entry e;
        e.name8 = in.Bytes(c.nameLength).toByteArray();
        const QByteArray extra = in.Bytes(c.extraLength).toByteArray();
        // The extra field must hold exactly one field: id, size, tag, a count n, and then n UTF-16
        // units. The size word covers tag, count and units, so it is 2n + 8. For "Demo.plg" that
        // gives 8 units, a size of 24 and 28 extra bytes in all.
        ByteReader x(extra);
        const quint16 id = x.U16();
        const quint16 size = x.U16();
        const quint32 tag = x.U32();
        const quint32 n = x.U32();
        // The loop also stops once the reader runs short. x.Ok() is then false, and the check
        // below reports the field.
        for (quint32 k = 0; k < n && x.Ok(); ++k)
            e.unicodeName.append(QChar(x.U16()));
        // Remaining() must be 0, so a second field after the Unicode name field fails the walk,
        // just as a truncated one does.
        if (!in.Ok() || !x.Ok() || id != 0x554E || tag != 0x5843554E || size != 2 * n + 8 || x.Remaining() != 0)
            return u"Unicode name field of entry %1"_s.arg(i);

        // A second reader is used so that `in` keeps its place in the central directory while the
        // local header is read at its own offset.
        ByteReader local(file);
        local.Seek(c.localHeaderOffset);
        zip::LocalHeader l;
        // Every value the two headers share must agree, and the local name and extra bytes must be
        // identical copies of the central ones.
        if (!l.Read(local) || l.versionNeeded != 20 || l.flags != c.flags || l.method != 0 || l.time != c.time ||
            l.date != c.date || l.crc != c.crc || l.compressedSize != c.compressedSize ||
            l.uncompressedSize != c.uncompressedSize || l.nameLength != c.nameLength ||
            l.extraLength != c.extraLength || local.Bytes(l.nameLength) != e.name8 ||
            local.Bytes(l.extraLength) != extra)
            return u"local header of entry %1"_s.arg(i);
        // The data follows the local name and extra directly. Only the UTF-8 flag bit may be set,
        // so no data descriptor comes between.
        e.data = local.Bytes(l.compressedSize).toByteArray();
        // The data must lie wholly in front of the central directory, so no entry can overlap it.
        if (!local.Ok() || local.Position() > qsizetype(end.centralDirectoryOffset))
            return u"data of entry %1"_s.arg(i);
        // crc32 over the stored bytes must equal the recorded CRC. For an empty entry crc32 of
        // nothing is 0, which timesAndAttributes checks separately.
        if (crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size())) != c.crc)
            return u"CRC-32 of entry %1"_s.arg(i);
        e.flags = c.flags;
        e.time = c.time;
        e.date = c.date;
        e.attributes = c.externalAttributes;
        e.crc = c.crc;
        // Entries are only collected when the caller asks for them. On failure the list may
        // already hold earlier entries, but every caller compares the returned text first.
        if (entries)
            entries->append(e);
    }
    // After the last record the reader must stand exactly on the end record. This catches records
    // that are shorter than centralDirectorySize claims.
    if (in.Position() != file.size() - 22)
        return u"central directory size"_s;
    return {};
}

// A file that cannot be opened reads as an empty array, so a package that was never created
// compares as empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "<invalid>" stands in for the names when the walk fails. A broken package then fails any
// comparison against expected names instead of passing as an empty archive.
QStringList UnicodeNames(const QString& path)
{
    QList<Entry> entries;
    if (!Walk(ReadAll(path), &entries).isEmpty())
        return {u"<invalid>"_s};
    QStringList names;
    for (const Entry& e : std::as_const(entries))
        names.append(e.unicodeName);
    return names;
}

// Times are built in local time, since the DOS date and time words the writer stores are local.
QDateTime Local(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// The default time is the one the byte-for-byte expectations encode. Its date word is (31 << 9) |
// (5 << 5) | 14 = 0x3EAE, and its time word is (13 << 11) | (45 << 5) | (30 / 2) = 0x6DAF.
void WriteFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = Local(2011, 5, 14, 13, 45, 30))
{
    QFile file(path);
    // qFatal ends the whole run, because a setup file that could not be written would make every
    // later expectation meaningless.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        qFatal("cannot write %s", qPrintable(path));
    // The time is set only after the bytes are flushed, so no later write can move the
    // modification time again.
    if (!file.setFileTime(modified, QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(path));
}

// The descriptor of the plugin "Demo": byte order mark and three UTF-16LE lines.
QByteArray Descriptor()
{
    // The text is 22 characters, so the descriptor is a 2-byte mark plus 44 bytes, which is 46
    // bytes. That is the size both headers of the first entry record.
    const QString text = u"Demo\r\nTest\r\nfac12345\r\n"_s;
    // utf16() is in host byte order, so these bytes are UTF-16LE only on a little-endian host.
    return QByteArray::fromHex("FFFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Byte i is (7i + i / 251) & 0xFF. For i up to 250 the bytes run 0, 7, 14 and so on; at 251 the
// extra step gives 1757 + 1 = 1758, and 1758 & 0xFF = 222. A block that is misplaced or repeated
// therefore shows as a mismatch.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Lowers a limit of the process for one scope: file size (writes stop short) or open files
// (opens fail), whoever runs the test, root included.
class ScopedLimit
{
public:
    // Only the soft limit is lowered and the hard limit is kept, so setting the old soft limit
    // back needs no privilege. The return values are not checked.
    ScopedLimit(int resource, rlim_t soft) : m_resource(resource)
    {
        getrlimit(m_resource, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = soft;
        setrlimit(m_resource, &lowered);
    }
    ~ScopedLimit() { Lift(); }
    // Lift may run early, and the destructor runs it again; setting the saved limit a second time
    // changes nothing.
    void Lift() { setrlimit(m_resource, &m_old); }

private:
    int m_resource;
    rlimit m_old{};
};

// A file that cannot be opened while it lives, whoever runs the test: its permissions are taken
// away and, for root, the capabilities that would read it all the same are set aside. (Running out
// of descriptors would do too, but the sanitizers need descriptors of their own to check a call.)
class ScopedUnreadable
{
public:
    // The path is encoded once with QFile::encodeName, so ::stat and ::chmod see the same bytes Qt
    // uses for the file.
    explicit ScopedUnreadable(const QString& path) : m_path(QFile::encodeName(path))
    {
        struct stat st = {};
        ::stat(m_path.constData(), &st);
        // Only the permission bits are kept, which is all that chmod needs to restore them.
        m_mode = st.st_mode & 07777;
        ::chmod(m_path.constData(), 0);
        // The full effective mask is saved before it is lowered, so Lift restores exactly it. When
        // the two DAC bits are not set, as for an ordinary user, clearing them changes nothing.
        m_caps = CapabilityMask();
        // Both capability numbers are below 32, so they fall in the first word, which is the only
        // one CapabilityMask reads.
        const std::uint32_t dac = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        SetCapabilityMask(m_caps & ~dac);
    }
    ~ScopedUnreadable() { Lift(); }
    // Lift can be called by a prompt while the object still lives, and then again by the
    // destructor. Both calls set the same saved values.
    void Lift()
    {
        SetCapabilityMask(m_caps);
        ::chmod(m_path.constData(), m_mode);
    }

private:
    // The effective capabilities (their first 32), which the process may lower and raise again.
    static std::uint32_t CapabilityMask()
    {
        // Version 3 of the interface takes an array of two data structs, with bits 0 to 31 in the
        // first and 32 to 63 in the second. Only the first is read here.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        ::syscall(SYS_capget, &header, data);
        return data[0].effective;
    }
    static void SetCapabilityMask(std::uint32_t effective)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // All sets are read first, so capset writes the permitted and inheritable sets back
        // unchanged and only the effective set differs. Because the permitted set keeps the DAC
        // bits, they can be raised again.
        __user_cap_data_struct data[2] = {};
        ::syscall(SYS_capget, &header, data);
        data[0].effective = effective;
        ::syscall(SYS_capset, &header, data);
    }

    QByteArray m_path;
    mode_t m_mode = 0644;
    std::uint32_t m_caps = 0;
};

// Answers from the script, and first runs a step that changes the world (lifts a limit).
class ActingPrompts : public test::RecordingPrompts
{
public:
    // beforeAnswer runs before the scripted answer is returned, so a Retry answer meets the
    // changed world. Recording the question is left to the base class.
    FileFailureAnswer AskFileFailure(const QString& text) override
    {
        if (beforeAnswer)
            beforeAnswer();
        return RecordingPrompts::AskFileFailure(text);
    }
    // This is empty unless a test sets it, and then the prompts behave like RecordingPrompts.
    std::function<void()> beforeAnswer;
};

// Every question about a file failure ends with this suffix, even when the message names another
// cause, such as "File too large".
QString Prompt(const QString& message)
{
    return message + u". File processing error, possibly disk is full"_s;
}

QString Run(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    // The output and error channels are merged, so a failing tool's complaint shows in the test
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // After 60 seconds the run gives up and leaves exitCode untouched. The caller's initial -1
    // then fails its check.
    if (!process.waitForFinished(60000))
        return u"<did not finish>"_s;
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

} // namespace

class ArchiveWriteTest : public QObject
{
    Q_OBJECT

private slots:
    // By default SIGXFSZ ends the process. With the signal ignored, a write past RLIMIT_FSIZE
    // fails with EFBIG, which the writer reports as "File too large".
    void initTestCase()
    {
        // Past the file size limit a write stops short instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // init runs before every test function and every data row. All of them share m_dir, so the
    // package is removed and both sources are rewritten with known bytes and time.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // This clears the questions and scripted answers left over by the previous row.
        m_prompts = {};
        m_package = m_dir.filePath(u"Demo.zrk"_s);
        m_descriptor = m_dir.filePath(u"Demo.plg"_s);
        m_repository = m_dir.filePath(u"fac12345.cre"_s);
        WriteFile(m_descriptor, Descriptor());
        WriteFile(m_repository, Pattern(523));
        QFile::remove(m_package);
    }

    // The descriptor as first entry, then the repository file behind it: the old central
    // directory is cut off and written again after the new entry.
    void descriptorThenRepositoryFile()
    {
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        // Creating the archive writes nothing yet: the file exists and is empty until the first
        // entry is added.
        QCOMPARE(QFileInfo(m_package).size(), 0);
        archive.AddFiles(m_descriptor, kAnyFileAttr, QString());

        // The entry name shared by both headers: 8 name bytes, then a 28-byte Unicode name field
        // made of id, size, tag, count and 8 UTF-16 units.
        const QByteArray nameField = QByteArray::fromHex("44656D6F2E706C67"
                                                         "4E5518004E55435808000000"
                                                         "44006500"
                                                         "6D006F00"
                                                         "2E007000"
                                                         "6C006700");
        // The local header is 30 + 36 bytes and the data 46, ending at 112. The central record is
        // 46 + 36 = 82 bytes, and the end record is 22. That makes 112 + 82 + 22 = 216, as the
        // next line asserts.
        const QByteArray expected =
            QByteArray::fromHex("504B0304140000000000AF6DAE3EC0210E1C2E0000002E00000008001C00") + nameField +
            Descriptor() +
            QByteArray::fromHex("504B01021400140000000000AF6DAE3EC0210E1C2E0000002E00000008001C00"
                                "00000000000020000000"
                                "00000000") +
            nameField +
            QByteArray::fromHex("504B050600000000010001005200000070000000"
                                "0000");
        QCOMPARE(expected.size(), 216);
        const QByteArray first = ReadAll(m_package);
        QCOMPARE(first.toHex(), expected.toHex());

        // The second add cuts off the 104 bytes after 112, appends the new entry there, and writes
        // the whole central directory and the end record again.
        archive.AddFiles(m_repository, kAnyFileAttr, QString());
        archive.CloseArchive();
        const qsizetype c = 523;
        const QByteArray second = ReadAll(m_package);
        // The second local header is 30 + 12 + 36 = 78 bytes, so its data starts at 190. The
        // central directory is 82 + 94 = 176 bytes and the end record 22. That gives 112 + 78 +
        // 176 + 22 = 388, plus the 523 data bytes.
        QCOMPARE(second.size(), 388 + c);
        QCOMPARE(second.left(112), first.left(112));
        // The new local header starts exactly where the old central directory began.
        QCOMPARE(second.mid(112, 4).toHex(), "504b0304");
        QCOMPARE(second.mid(112 + 26, 4).toHex(), "0c002400"); // name 12 bytes, Unicode name field 36
        QCOMPARE(second.mid(142, 12), "fac12345.cre");
        // The field's size word for 12 units is 2 * 12 + 8 = 32.
        QCOMPARE(second.mid(154, 4).toHex(), "4e552000");
        QCOMPARE(second.mid(190, c), Pattern(c));
        QCOMPARE(second.mid(190 + c, 82), first.mid(112, 82)); // the first record, unchanged
        // The local header offset sits 42 bytes into a central record, and the second record's
        // must point at 112.
        QCOMPARE(second.mid(190 + c + 82 + 42, 4).toHex(), "70000000");
        // Two entries, 176 bytes of central directory at 190 + 523 = 0x2C9.
        QCOMPARE(second.mid(366 + c).toHex(), QByteArray("504b0506"
                                                         "00000000"
                                                         "02000200"
                                                         "b0000000"
                                                         "c9020000"
                                                         "0000"));
        QList<Entry> entries;
        QCOMPARE(Walk(second, &entries), QString());
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1].unicodeName, u"fac12345.cre"_s);
    }

    // Whatever was at the path before, an archive closed without entries is the bare end record.
    void emptyArchive_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("mask");
        QTest::newRow("new file") << QByteArray() << QString();
        QTest::newRow("an old package is replaced") << QByteArray(3000, 'x') << QString();
        QTest::newRow("a mask matching nothing") << QByteArray(10, 'x') << u"*.none"_s;
    }
    void emptyArchive()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, mask);
        // The old bytes must be gone, not kept as a prefix in front of the end record.
        if (!before.isEmpty())
            WriteFile(m_package, before);
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        // A mask that matches nothing adds nothing and raises nothing; the archive stays empty.
        if (!mask.isEmpty())
            archive.AddFiles(m_dir.filePath(mask), kAnyFileAttr, QString());
        archive.CloseArchive();
        // The result is the signature plus 18 zero bytes (36 hex zeros), the 22 bytes of an end
        // record with no entries.
        QCOMPARE(ReadAll(m_package).toHex(), ("504b0506" + QByteArray(36, '0')));
    }

    // The search takes regular files from the mask's own folder only, never a symbolic link, a
    // folder or the archive itself.
    void search_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<quint32>("searchAttr");
        QTest::addColumn<QString>("exclusion");
        QTest::addColumn<QStringList>("names");
        const quint32 any = kAnyFileAttr;
        QTest::newRow("one path") << u"s/a.txt"_s << any << QString() << QStringList{u"a.txt"_s};
        QTest::newRow("wildcard, any case, by name")
            << u"s/*.txt"_s << any << QString() << QStringList{u".hidden.txt"_s, u"B.TXT"_s, u"a.txt"_s, u"ro.txt"_s};
        QTest::newRow("*.* takes names without a dot")
            << u"s/*.*"_s << any << QString()
            << QStringList{u".hidden.txt"_s, u"B.TXT"_s, u"a.txt"_s, u"c.dat"_s, u"noext"_s, u"ro.txt"_s};
        QTest::newRow("question mark") << u"s/?.txt"_s << any << QString() << QStringList{u"B.TXT"_s, u"a.txt"_s};
        // Attribute 0x01 selects only ro.txt, the one file nobody may write.
        QTest::newRow("read-only files only") << u"s/*"_s << quint32(0x01) << QString() << QStringList{u"ro.txt"_s};
        QTest::newRow("folder bit alone takes nothing") << u"s/*"_s << quint32(0x10) << QString() << QStringList{};
        QTest::newRow("exclusion by name")
            << u"s/*.txt"_s << any << u"A.*"_s << QStringList{u".hidden.txt"_s, u"B.TXT"_s, u"ro.txt"_s};
        QTest::newRow("exclusion by path")
            << u"s/*.txt"_s << any << u"%1/s/r*"_s << QStringList{u".hidden.txt"_s, u"B.TXT"_s, u"a.txt"_s};
        QTest::newRow("symbolic link named") << u"s/link.txt"_s << any << QString() << QStringList{};
        QTest::newRow("folder named") << u"s/dir.txt"_s << any << QString() << QStringList{};
        QTest::newRow("subfolder not searched") << u"s/*.bin"_s << any << QString() << QStringList{};
        QTest::newRow("archive named") << u"s/pkg.zrk"_s << any << QString() << QStringList{};
        // The path differs in text but names the archive itself, and the archive must still be
        // skipped.
        QTest::newRow("archive by another path") << u"s/../s/./pkg.zrk"_s << any << QString() << QStringList{};
        // hard.zrk is the same file as the archive under another name, and it must be skipped as
        // well.
        QTest::newRow("archive through a hard link") << u"s/hard.zrk"_s << any << QString() << QStringList{};
    }
    void search()
    {
        QFETCH(QString, mask);
        QFETCH(quint32, searchAttr);
        QFETCH(QString, exclusion);
        QFETCH(QStringList, names);
        const QString s = m_dir.filePath(u"s"_s);
        // The folder is rebuilt for each row, because every row leaves link.txt, pkg.zrk and
        // hard.zrk behind in the shared directory.
        QDir(s).removeRecursively();
        // dir.txt is a folder that matches *.txt. x.bin lies one level below it, out of reach of a
        // mask in "s".
        QVERIFY(QDir().mkpath(s + u"/dir.txt/deeper"_s));
        for (const QString& name : {u"a.txt"_s, u"B.TXT"_s, u"c.dat"_s, u"noext"_s, u".hidden.txt"_s, u"ro.txt"_s})
            WriteFile(s + u'/' + name, name.toUtf8());
        WriteFile(s + u"/dir.txt/deeper/x.bin"_s, "x");
        QVERIFY(QFile::setPermissions(s + u"/ro.txt"_s, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::link(s + u"/a.txt"_s, s + u"/link.txt"_s));

        ZipArchive archive(m_prompts);
        archive.FileName = s + u"/pkg.zrk"_s;
        archive.OpenArchive(kCreateMode);
        // The hard link can only be made once OpenArchive has created the archive file. ::link
        // returns 0 on success.
        QCOMPARE(
            ::link(QFile::encodeName(archive.FileName).constData(), QFile::encodeName(s + u"/hard.zrk"_s).constData()),
            0);
        archive.AddFiles(m_dir.filePath(mask), searchAttr,
                         exclusion.contains(u"%1"_s) ? exclusion.arg(m_dir.path()) : exclusion);
        archive.CloseArchive();
        // UnicodeNames keeps package order, so the order of the search is checked along with the
        // names.
        QCOMPARE(UnicodeNames(archive.FileName), names);
        // Skipped links, folders and the archive itself raise no question.
        QVERIFY(m_prompts.questions.isEmpty());
    }

    // OEM bytes when the name survives the 8-bit code pages, UTF-8 with flag bit 11 when not;
    // the Unicode name field carries the name whatever the 8-bit form.
    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("name8");
        QTest::addColumn<int>("flags");
        QTest::newRow("ASCII") << u"fac12345.cre"_s << QByteArray("fac12345.cre") << 0;
        // Each Cyrillic letter is one byte in code page 866, so flags stay 0.
        QTest::newRow("Cyrillic in code page 866")
            << u"Плагин.plg"_s << QByteArray::fromHex("8FABA0A3A8AD2E706C67") << 0;
        // These characters fit neither code page, so the name is stored as UTF-8 with flag 0x800.
        QTest::newRow("outside code page 1251") << u"日本.plg"_s << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC.plg") << 0x800;
        // Fitting code page 1251 alone is not enough: a name that 866 cannot hold goes to UTF-8.
        QTest::newRow("in 1251 but not in 866") << u"Ђ.plg"_s << QByteArray("\xD0\x82.plg") << 0x800;
        // A question mark that is part of the name still counts as a name that fits, so flags stay
        // 0.
        QTest::newRow("question mark kept") << u"a?b"_s << QByteArray("a?b") << 0;
    }
    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, name8);
        QFETCH(int, flags);
        WriteFile(m_dir.filePath(name), "data");
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(m_dir.filePath(name), kAnyFileAttr, QString());
        archive.CloseArchive();
        QList<Entry> entries;
        QCOMPARE(Walk(ReadAll(m_package), &entries), QString());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].name8.toHex(), name8.toHex());
        QCOMPARE(entries[0].flags, flags);
        QCOMPARE(entries[0].unicodeName, name);
        // The source is removed so that rows with other names do not pile up in the shared
        // directory.
        QFile::remove(m_dir.filePath(name));
    }

    // DOS times are local with even seconds; a time the DOS date cannot hold becomes the time of
    // adding. The attribute word marks files their owner may not write as read-only.
    void timesAndAttributes_data()
    {
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("date"); // -1: the time of adding
        QTest::addColumn<int>("time");
        QTest::addColumn<quint32>("attributes");
        // 2011-05-14 13:45:30 gives the words 0x3EAE and 0x6DAF, as worked out for WriteFile.
        QTest::newRow("even second") << Local(2011, 5, 14, 13, 45, 30) << false << QByteArray("x") << 0x3EAE << 0x6DAF
                                     << quint32(0x20);
        // 31 / 2 = 15, the same as 30 / 2, so the odd second lands on the same word.
        QTest::newRow("odd second rounded down")
            << Local(2011, 5, 14, 13, 45, 31) << false << QByteArray("x") << 0x3EAE << 0x6DAF << quint32(0x20);
        // (44 << 9) | (7 << 5) | 31 = 0x58FF, and (23 << 11) | (59 << 5) | (59 / 2) = 0xBF7D.
        QTest::newRow("summer, last second of the day")
            << Local(2024, 7, 31, 23, 59, 59) << false << QByteArray("x") << 0x58FF << 0xBF7D << quint32(0x20);
        // (0 << 9) | (1 << 5) | 1 = 0x0021, and midnight gives 0.
        QTest::newRow("winter, first day DOS can hold")
            << Local(1980, 1, 1, 0, 0, 0) << false << QByteArray("x") << 0x0021 << 0x0000 << quint32(0x20);
        // The year field would be 1975 - 1980, which is negative, so the time of adding is
        // expected instead.
        QTest::newRow("before 1980") << Local(1975, 6, 1, 12, 0, 0) << false << QByteArray("x") << -1 << -1
                                     << quint32(0x20);
        QTest::newRow("read-only") << Local(2011, 5, 14, 13, 45, 30) << true << QByteArray("x") << 0x3EAE << 0x6DAF
                                   << quint32(0x21);
        QTest::newRow("empty file") << Local(2011, 5, 14, 13, 45, 30) << false << QByteArray() << 0x3EAE << 0x6DAF
                                    << quint32(0x20);
    }
    void timesAndAttributes()
    {
        QFETCH(QDateTime, modified);
        QFETCH(bool, readOnly);
        QFETCH(QByteArray, content);
        QFETCH(int, date);
        QFETCH(int, time);
        QFETCH(quint32, attributes);
        const QString source = m_dir.filePath(u"t.bin"_s);
        QFile::remove(source);
        WriteFile(source, content, modified);
        if (readOnly)
            QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup));
        // Stamp packs the current local time like the DOS words, with the date in the high 16 bits
        // and the time in the low 16. Stamps therefore compare as numbers in time order.
        const auto Stamp = [] {
            const QDateTime now = QDateTime::currentDateTime();
            return (quint32((now.date().year() - 1980) << 9 | now.date().month() << 5 | now.date().day()) << 16) |
                   quint32(now.time().hour() << 11 | now.time().minute() << 5 | now.time().second() / 2);
        };
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        // Stamps taken just before and after AddFiles bracket the time of adding, to the 2-second
        // step of DOS time.
        const quint32 before = Stamp();
        archive.AddFiles(source, kAnyFileAttr, QString());
        const quint32 after = Stamp();
        archive.CloseArchive();
        QList<Entry> entries;
        QCOMPARE(Walk(ReadAll(m_package), &entries), QString());
        QCOMPARE(entries.size(), 1);
        const quint32 stamp = quint32(entries[0].date) << 16 | entries[0].time;
        if (date < 0)
            QVERIFY2(stamp >= before && stamp <= after, qPrintable(QString::number(stamp, 16)));
        else
            QCOMPARE(stamp, quint32(date) << 16 | quint32(time));
        QCOMPARE(entries[0].attributes, attributes);
        QCOMPARE(entries[0].data, content);
        if (content.isEmpty())
            QCOMPARE(entries[0].crc, 0u);
        // Write permission for the owner is given back after the row.
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Raised failures: nothing written, or the archive left as it was.
    void raisedFailures_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file name")
            << QString() << true
            << u"Packwell1: File name is blank. Specify appropriate file name - Native error: 00010"_s;
        QTest::newRow("folder only")
            << u"%1/"_s << true
            << u"Packwell1: File name is blank. Specify appropriate file name - Native error: 00010"_s;
        QTest::newRow("missing folder") << u"%1/missing/Demo.zrk"_s << true
                                        << u"Cannot create file \"%1/missing/Demo.zrk\". No such file or directory"_s;
        // The temporary directory itself is given as the file name.
        QTest::newRow("a folder in the way") << u"%1"_s << true << u"Cannot create file \"%1\". Is a directory"_s;
        QTest::newRow("adding before opening")
            << u"%1/Demo.zrk"_s << false << u"Packwell1: Archive is not open - Native error: 00013"_s;
    }
    void raisedFailures()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, open);
        QFETCH(QString, message);
        ZipArchive archive(m_prompts);
        // Rows with %1 get the temporary directory put in its place.
        archive.FileName = fileName.contains(u"%1"_s) ? fileName.arg(m_dir.path()) : fileName;
        try {
            if (open)
                archive.OpenArchive(kCreateMode);
            archive.AddFiles(m_descriptor, kAnyFileAttr, QString());
            QFAIL("no failure raised");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message.contains(u"%1"_s) ? message.arg(m_dir.path()) : message);
        }
        // After each failure the archive is closed, no folder has been made for the missing path,
        // and no package exists.
        QVERIFY(!archive.IsOpen());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"missing"_s)));
        QVERIFY(!QFileInfo::exists(m_package));
    }

    // Adding is for archives this component created: a package read from disk is refused and kept.
    void packageOpenedForReading()
    {
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(m_descriptor, kAnyFileAttr, QString());
        archive.CloseArchive();
        const QByteArray before = ReadAll(m_package);
        // OpenArchive without a mode opens the package for reading.
        archive.OpenArchive();
        try {
            archive.AddFiles(m_repository, kAnyFileAttr, QString());
            QFAIL("no failure raised");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"Packwell1: Files can only be added to an archive created for writing"_s);
        }
        archive.CloseArchive();
        QCOMPARE(ReadAll(m_package).toHex(), before.toHex());
    }

    // A package another component holds open is refused, not emptied under it.
    void packageInUse()
    {
        ZipArchive first(m_prompts);
        first.FileName = m_package;
        // The first component holds the package open with one entry, 216 bytes as in
        // descriptorThenRepositoryFile.
        first.OpenArchive(kCreateMode);
        first.AddFiles(m_descriptor, kAnyFileAttr, QString());
        ZipArchive second(m_prompts);
        second.FileName = m_package;
        try {
            second.OpenArchive(kCreateMode);
            QFAIL("no failure raised");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"Cannot create file \"%1\". The file is in use by another program"_s.arg(m_package));
        }
        // The refused open truncated nothing.
        QCOMPARE(ReadAll(m_package).size(), 216);
        first.CloseArchive();
        // Once the first component has closed, the same object can create the archive, and the
        // empty archive is the 22-byte end record.
        second.OpenArchive(kCreateMode);
        second.CloseArchive();
        QCOMPARE(ReadAll(m_package).size(), 22);
    }

    // A symbolic link in the archive's place is refused, never written through: what it points at
    // stays as it was, or stays missing.
    void linkInArchivePlace_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a package") << true;
        QTest::newRow("dangling link") << false;
    }
    void linkInArchivePlace()
    {
        QFETCH(bool, targetExists);
        const QString target = m_dir.filePath(u"target.zrk"_s);
        QFile::remove(target);
        if (targetExists)
            WriteFile(target, "an old package");
        // m_package becomes a symbolic link to target, whether or not target exists.
        QVERIFY(QFile::link(target, m_package));
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        try {
            archive.OpenArchive(kCreateMode);
            QFAIL("created through a link");
        } catch (const Error& e) {
            // The message ends with the system's text for ELOOP.
            QCOMPARE(e.Message(),
                     u"Cannot create file \"%1\". %2"_s.arg(m_package, QString::fromLocal8Bit(std::strerror(ELOOP))));
        }
        QVERIFY(!archive.IsOpen());
        QVERIFY(QFileInfo(m_package).isSymLink());
        // The target is neither created nor changed.
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(ReadAll(target), QByteArray("an old package"));
    }

    // A source that cannot be opened is put to the user; the answer decides what the archive holds.
    void sourceCannotBeOpened_data()
    {
        QTest::addColumn<QList<FileFailureAnswer>>("answers");
        QTest::addColumn<bool>("liftOnFirstQuestion");
        QTest::addColumn<QStringList>("names");
        using A = FileFailureAnswer;
        QTest::newRow("abort") << QList<A>{A::Abort} << false << QStringList{u"Demo.plg"_s};
        QTest::newRow("ignore") << QList<A>{A::Ignore} << false << QStringList{u"Demo.plg"_s};
        QTest::newRow("retry, still failing, then ignore")
            << QList<A>{A::Retry, A::Ignore} << false << QStringList{u"Demo.plg"_s};
        QTest::newRow("retry after the cause is gone")
            << QList<A>{A::Retry} << true << QStringList{u"Demo.plg"_s, u"fac12345.cre"_s};
    }
    void sourceCannotBeOpened()
    {
        QFETCH(QList<FileFailureAnswer>, answers);
        QFETCH(bool, liftOnFirstQuestion);
        QFETCH(QStringList, names);
        ActingPrompts prompts;
        // Answers are taken in order, one for each question.
        prompts.answers = answers;
        ZipArchive archive(prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(m_descriptor, kAnyFileAttr, QString());
        // These are the package bytes after the first entry, which an Abort must leave as they
        // are.
        const QByteArray before = ReadAll(m_package);
        {
            // The file is unreadable only inside this block; leaving the block restores it.
            ScopedUnreadable limit(m_repository);
            if (liftOnFirstQuestion)
                prompts.beforeAnswer = [&limit] { limit.Lift(); };
            archive.AddFiles(m_repository, kAnyFileAttr, QString());
        }
        const QString question =
            Prompt(u"Packwell1: Cannot open file \"%1\" - Native error: 00033"_s.arg(m_repository));
        // One question is expected for each scripted answer, all with the same text.
        QCOMPARE(prompts.questions, QStringList(answers.size(), question));
        if (answers.last() == FileFailureAnswer::Abort)
            QCOMPARE(ReadAll(m_package).toHex(), before.toHex());
        QCOMPARE(UnicodeNames(m_package), names);
        // The component goes on working after any answer.
        archive.AddFiles(m_repository, kAnyFileAttr, QString());
        QCOMPARE(UnicodeNames(m_package), (QStringList{u"Demo.plg"_s, u"fac12345.cre"_s}));
    }

    // Bytes the caller says a source holds are packed as they are when the file has their size, and
    // the file itself when it has another; a source that cannot be opened is put to the user all the
    // same. Its time and attributes are the file's either way.
    void knownSources_data()
    {
        QTest::addColumn<QByteArray>("known");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QByteArray>("packed"); // empty: the entry is left out
        QTest::newRow("the file's bytes") << Pattern(523) << false << Pattern(523);
        QTest::newRow("other bytes of the file's size") << QByteArray(523, 'k') << false << QByteArray(523, 'k');
        // 522 is not the file's 523 bytes, so the file itself is read.
        QTest::newRow("bytes of another size") << QByteArray(522, 'k') << false << Pattern(523);
        // The Ignore answer leaves the entry out.
        QTest::newRow("a file that cannot be opened") << Pattern(523) << true << QByteArray();
    }
    void knownSources()
    {
        QFETCH(QByteArray, known);
        QFETCH(bool, unreadable);
        QFETCH(QByteArray, packed);
        ActingPrompts prompts;
        prompts.answers = {FileFailureAnswer::Ignore};
        ZipArchive archive(prompts);
        archive.FileName = m_package;
        // KnownSources is keyed by the full source path. It is held by pointer, so the hash must
        // outlive every AddFiles call, which it does here.
        const QHash<QString, QByteArray> sources{{m_repository, known}};
        archive.KnownSources = &sources;
        archive.OpenArchive(kCreateMode);
        {
            // The optional makes the file unreadable only in that row, and only until the end of
            // the block.
            std::optional<ScopedUnreadable> limit;
            if (unreadable)
                limit.emplace(m_repository);
            archive.AddFiles(m_repository, kAnyFileAttr, QString());
        }
        archive.CloseArchive();
        QCOMPARE(prompts.questions.size(), unreadable ? 1 : 0);
        QList<Entry> entries;
        QCOMPARE(Walk(ReadAll(m_package), &entries), QString());
        QCOMPARE(entries.size(), packed.isEmpty() ? 0 : 1);
        if (packed.isEmpty())
            return;
        QCOMPARE(entries[0].data, packed);
        QCOMPARE(entries[0].crc, quint32(crc32(0, reinterpret_cast<const Bytef*>(packed.constData()),
                                               static_cast<uInt>(packed.size()))));
        QCOMPARE(entries[0].time, quint16(0x6DAF)); // 13:45:30, the file's own time
        QCOMPARE(entries[0].attributes, quint32(0x20));
    }

    // Writes that stop short, in the entry data (put to the user), the central directory or the
    // end record (raised): the archive on disk is the one from before this AddFiles.
    void writeStopsShort_data()
    {
        // The second entry, "b.bin" with 5000 bytes, starts at 112: data from 169, central
        // directory from 5169, end record from 5324.
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<FileFailureAnswer>>("answers");
        QTest::addColumn<QString>("message");
        // The limit is the system's reason, not a full disk.
        const QString tooLarge =
            Prompt(u"Packwell1: Cannot write file \"%1\". File too large"_s.arg(m_dir.filePath(u"Demo.zrk"_s)));
        using A = FileFailureAnswer;
        // A limit of 1000 falls inside the new entry's data, which runs from 169 to 5169.
        QTest::newRow("entry data, abort") << 1000 << QList<A>{A::Abort} << tooLarge;
        QTest::newRow("entry data, ignore") << 1000 << QList<A>{A::Ignore} << tooLarge;
        QTest::newRow("entry data, retry then abort") << 1000 << QList<A>{A::Retry, A::Abort} << tooLarge;
        // 5229 falls inside the rewritten central directory, which runs from 5169 to 5324.
        QTest::newRow("central directory")
            << 5169 + 60 << QList<A>{} << u"Packwell1: Write to stream error - Native error: 00046"_s;
        // 5334 falls inside the end record, which runs from 5324 to 5346.
        QTest::newRow("end record") << 5324 + 10 << QList<A>{} << u"Stream write error"_s;
    }
    // A write that fails for want of room says the disk is full; any other failure says why.
    void writeFailureMessage_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        const QString diskFull = u"Disk is full. There is not enough free space on disk. - Native error: 00065"_s;
        QTest::newRow("no room") << ENOSPC << diskFull;
        QTest::newRow("quota") << EDQUOT << diskFull;
        // A write that stops short with no errno is still reported as a full disk.
        QTest::newRow("no reason given") << 0 << diskFull;
        QTest::newRow("file-size limit") << EFBIG << u"Packwell1: Cannot write file \"/d/a.zrk\". File too large"_s;
        QTest::newRow("device") << EIO << u"Packwell1: Cannot write file \"/d/a.zrk\". Input/output error"_s;
    }
    void writeFailureMessage()
    {
        QFETCH(int, error);
        QFETCH(QString, message);
        QCOMPARE(WriteFailureMessage(u"Packwell1"_s, u"/d/a.zrk"_s, error), message);
    }

    void writeStopsShort()
    {
        QFETCH(int, limit);
        QFETCH(QList<FileFailureAnswer>, answers);
        QFETCH(QString, message);
        const QString source = m_dir.filePath(u"b.bin"_s);
        WriteFile(source, Pattern(5000));
        m_prompts.answers = answers;
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(m_descriptor, kAnyFileAttr, QString());
        // Every row must end with these exact bytes, the package holding only the first entry.
        const QByteArray before = ReadAll(m_package);
        QString raised;
        {
            // The limit applies to this add only; the destructor lifts it before the checks and
            // the second add.
            ScopedLimit fileSize(RLIMIT_FSIZE, rlim_t(limit));
            try {
                archive.AddFiles(source, kAnyFileAttr, QString());
            } catch (const Error& e) {
                raised = e.Message();
            }
        }
        // Rows without answers expect a raised Error and no question; the others expect only
        // questions.
        if (answers.isEmpty()) {
            QCOMPARE(raised, message);
            QVERIFY(m_prompts.questions.isEmpty());
        } else {
            QCOMPARE(raised, QString());
            QCOMPARE(m_prompts.questions, QStringList(answers.size(), message));
        }
        QCOMPARE(ReadAll(m_package).toHex(), before.toHex());

        // The same archive object keeps working: the second add, with no limit, succeeds.
        archive.AddFiles(source, kAnyFileAttr, QString());
        QList<Entry> entries;
        QCOMPARE(Walk(ReadAll(m_package), &entries), QString());
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1].data, Pattern(5000));
    }

    // A package cannot hold a file of 4 GiB or more without Zip64: the file is put to the user
    // like any file that cannot be written, and nothing of it is read.
    void sourceTooLarge()
    {
        const QString big = m_dir.filePath(u"big.bin"_s);
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The size is 4 GiB exactly, one byte more than a 32-bit size field can hold.
            QVERIFY(file.resize(Q_INT64_C(0x100000000))); // sparse: no disk space taken
        }
        m_prompts.answers = {FileFailureAnswer::Ignore};
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(big, kAnyFileAttr, QString());
        archive.CloseArchive();
        QFile::remove(big);
        QCOMPARE(m_prompts.questions,
                 QStringList{Prompt(u"Packwell1: Cannot store file \"%1\": an entry and the whole archive must stay "
                                    u"below 4 GiB"_s.arg(big))});
        // The refused file leaves no entry.
        QCOMPARE(UnicodeNames(m_package), QStringList{});
    }

    // A file that yields fewer bytes than its length: the system's own files that report a page
    // but hold a line.
    void sourceShorterThanItsLength()
    {
        // This sysfs file reports a page as its size but yields only a short line when read.
        const QString source = u"/sys/kernel/uevent_seqnum"_s;
        // A missing file has size 0, so both a missing file and one reporting a small size skip
        // the test.
        if (QFileInfo(source).size() <= 64)
            QSKIP("no short system file here");
        m_prompts.answers = {FileFailureAnswer::Ignore};
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        archive.AddFiles(source, kAnyFileAttr, QString());
        archive.CloseArchive();
        QCOMPARE(m_prompts.questions.size(), 1);
        const QString prefix =
            u"Packwell1: Invalid compressed size, rfs.size = %1, count = "_s.arg(QFileInfo(source).size());
        QVERIFY2(m_prompts.questions[0].startsWith(prefix), qPrintable(m_prompts.questions[0]));
        // The question ends with the native error code followed by the usual suffix.
        QVERIFY(m_prompts.questions[0].endsWith(Prompt(u" - Native error: 00034"_s)));
        QCOMPARE(UnicodeNames(m_package), QStringList{});
    }

    // Packages we write pass unzip's test and Python's zipfile, which list the same entries.
    void zipToolsReadOurPackages_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("descriptor and repository file") << QStringList{u"Demo.plg"_s, u"fac12345.cre"_s};
        QTest::newRow("names, an empty file, data of several blocks")
            << QStringList{u"Плагин.plg"_s, u"日本.txt"_s, u"empty"_s, u"large.bin"_s};
        QTest::newRow("an entry added again") << QStringList{u"Demo.plg"_s, u"fac12345.cre"_s, u"Demo.plg"_s};
    }
    void zipToolsReadOurPackages()
    {
        QFETCH(QStringList, sources);
        WriteFile(m_dir.filePath(u"Плагин.plg"_s), Descriptor());
        WriteFile(m_dir.filePath(u"日本.txt"_s), "text");
        WriteFile(m_dir.filePath(u"empty"_s), QByteArray());
        // 2 MiB plus 12345 bytes, so the data spans several blocks of any common read size.
        WriteFile(m_dir.filePath(u"large.bin"_s), Pattern(2 * 1048576 + 12345));
        ZipArchive archive(m_prompts);
        archive.FileName = m_package;
        archive.OpenArchive(kCreateMode);
        for (qsizetype i = 0; i < sources.size(); ++i) {
            // When a name comes again, its file is rewritten first, so the stored data must be the
            // newer content.
            if (sources.indexOf(sources[i]) < i)
                WriteFile(m_dir.filePath(sources[i]), "changed before it was added again");
            archive.AddFiles(m_dir.filePath(sources[i]), kAnyFileAttr, QString());
        }
        archive.CloseArchive();

        QList<Entry> entries;
        QCOMPARE(Walk(ReadAll(m_package), &entries), QString());
        QStringList expected;
        for (const Entry& e : std::as_const(entries)) {
            // Each entry's data is compared with the file as it is now, which proves that a
            // re-added entry holds the new bytes.
            QCOMPARE(e.data, ReadAll(m_dir.filePath(e.unicodeName)));
            // Each line has the same form the Python script prints: the raw name in hex, flags in
            // decimal, the length, and the CRC as 8 hex digits.
            expected.append(u"%1 %2 %3 %4"_s.arg(QString::fromLatin1(e.name8.toHex()))
                                .arg(e.flags)
                                .arg(e.data.size())
                                .arg(e.crc, 8, 16, QLatin1Char('0')));
        }
        // A name added again leaves one entry, at the place of its first add.
        sources.removeDuplicates();
        QCOMPARE(UnicodeNames(m_package), sources);

        int exitCode = -1;
        // unzip -t checks the CRC of every entry and prints "No errors detected" when all pass.
        const QString unzip = Run(u"unzip"_s, {u"-t"_s, m_package}, &exitCode);
        QVERIFY2(exitCode == 0 && unzip.contains(u"No errors detected"_s), qPrintable(unzip));

        // zipfile decodes a name as UTF-8 when bit 11 is set and as cp437 otherwise. Encoding the
        // name back the same way gives the raw bytes that name8 holds.
        const QString script = uR"(import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print("bad:", z.testzip())
    for i in z.infolist():
        raw = i.filename.encode("utf-8" if i.flag_bits & 0x800 else "cp437")
        data = z.read(i)
        print(raw.hex(), i.flag_bits, len(data), format(i.CRC, "08x"))
)"_s;
        const QString python = Run(u"python3"_s, {u"-c"_s, script, m_package}, &exitCode);
        QCOMPARE(exitCode, 0);
        // The first line, "bad: None", means testzip found no bad CRC. One line per entry follows,
        // in package order.
        QCOMPARE(python.trimmed().split(u'\n'), QStringList{u"bad: None"_s} + expected);
    }

private:
    // One temporary directory serves every test of the object and is removed with it.
    QTemporaryDir m_dir;
    // The questions and answers are shared by all tests and reset in init.
    test::RecordingPrompts m_prompts;
    QString m_package;
    QString m_descriptor;
    QString m_repository;
};

ZENTRI_TEST(ArchiveWriteTest)
#include "ArchiveWriteTest.moc"
