// Reading archives: packages and archives of other tools extract byte for byte with the right
// names, and broken or hostile archives fail entry by entry without writing outside the target folder.
#include "archive/ZipArchive.h"
#include "base/ByteWriter.h"
#include "support/RecordingPrompts.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <zlib.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using Answer = FileFailureAnswer;

namespace {

using FileMap = QMap<QString, QByteArray>;

QByteArray RawDeflate(const QByteArray& content)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(content.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    s.avail_in = static_cast<uInt>(content.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return out;
}

std::uint32_t Crc(const QByteArray& bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Our own Unicode name field; `missing` bytes cut from its end, and from the size it gives, make
// a damaged one.
QByteArray UnicodeField(const QString& name, int missing = 0)
{
    QByteArray field;
    ByteWriter out(field);
    out.U16(zip::kUnicodeNameId);
    out.U16(static_cast<std::uint16_t>(2 * name.size() + 8 - missing));
    out.U32(zip::kUnicodeNameTag);
    out.U32(static_cast<std::uint32_t>(name.size()));
    for (const QChar c : name)
        out.U16(c.unicode());
    field.chop(missing);
    return field;
}

// Info-ZIP's Unicode path field: version, the CRC-32 of the 8-bit name it was written for, UTF-8.
QByteArray UnicodePathField(const QString& name, const QByteArray& writtenFor, std::uint8_t version = 1)
{
    const QByteArray utf8 = name.toUtf8();
    QByteArray field;
    ByteWriter out(field);
    out.U16(zip::kUnicodePathId);
    out.U16(static_cast<std::uint16_t>(5 + utf8.size()));
    out.U8(version);
    out.U32(Crc(writtenFor));
    out.Bytes(utf8);
    return field;
}

// One entry of a crafted archive: the bytes as stored and both headers, which a case may make disagree.
struct TestEntry
{
    QByteArray name8;
    QByteArray extra;
    QByteArray data;
    zip::LocalHeader local;
    zip::CentralRecord central;
    std::optional<std::uint32_t> offset; // recorded offset, when not the real one
    bool written = true;                 // false: only its central record is in the archive
};

TestEntry Entry(const QByteArray& name8, const QByteArray& content, std::uint16_t method = zip::kMethodStored)
{
    TestEntry e;
    e.name8 = name8;
    e.data = method == zip::kMethodDeflated ? RawDeflate(content) : content;
    e.local.method = e.central.method = method;
    e.local.time = e.central.time = 0x6DAF; // 14 May 2011, 13:45:30
    e.local.date = e.central.date = 0x3EAE;
    e.local.crc = e.central.crc = Crc(content);
    e.local.compressedSize = e.central.compressedSize = static_cast<std::uint32_t>(e.data.size());
    e.local.uncompressedSize = e.central.uncompressedSize = static_cast<std::uint32_t>(content.size());
    e.central.externalAttributes = zip::kAttrArchive;
    return e;
}

TestEntry Named(TestEntry e, const QString& unicodeName)
{
    e.extra = UnicodeField(unicodeName);
    return e;
}

QByteArray LocalPart(const TestEntry& e)
{
    QByteArray bytes;
    ByteWriter out(bytes);
    zip::LocalHeader local = e.local;
    local.nameLength = static_cast<std::uint16_t>(e.name8.size());
    local.extraLength = static_cast<std::uint16_t>(e.extra.size());
    local.Write(out);
    out.Bytes(e.name8);
    out.Bytes(e.extra);
    out.Bytes(e.data);
    return bytes;
}

// Where the names of an archive are read from: its central directory, or its local headers when
// the archive has no end record or its end record leads to no central record.
enum class NameSource
{
    Central,
    Scanned,
    ScannedBehindEndRecord,
};

// Local parts, central directory and end record; what follows the end record is the comment.
QByteArray Archive(const QList<TestEntry>& entries, const QByteArray& comment = {}, const QByteArray& beforeEnd = {})
{
    QByteArray body;
    QByteArray directory;
    ByteWriter out(directory);
    for (const TestEntry& e : entries) {
        zip::CentralRecord central = e.central;
        central.nameLength = static_cast<std::uint16_t>(e.name8.size());
        central.extraLength = static_cast<std::uint16_t>(e.extra.size());
        central.localHeaderOffset = e.offset.value_or(static_cast<std::uint32_t>(body.size()));
        central.Write(out);
        out.Bytes(e.name8);
        out.Bytes(e.extra);
        if (e.written)
            body += LocalPart(e);
    }
    zip::EndRecord end;
    end.entriesOnDisk = end.totalEntries = static_cast<std::uint16_t>(entries.size());
    end.centralDirectorySize = static_cast<std::uint32_t>(directory.size());
    end.centralDirectoryOffset = static_cast<std::uint32_t>(body.size());
    end.commentLength = static_cast<std::uint16_t>(comment.size());
    QByteArray tail;
    ByteWriter endOut(tail);
    end.Write(endOut);
    return body + directory + beforeEnd + tail + comment;
}

QString Prompt(NativeCode code)
{
    return FileFailurePromptText(NativeMessage(u"Packwell1"_s, code));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

FileMap FilesIn(const QString& folder)
{
    FileMap files;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        files.insert(info.fileName(), info.isSymLink() ? QByteArray("<link>") : ReadFile(info.filePath()));
    return files;
}

// Opens, extracts "*" into folder and lists "*.*" as the package open does; the names listed come back.
QStringList OpenExtractList(ZipArchive& zipArchive, const QString& path, const QString& folder)
{
    zipArchive.FileName = path;
    zipArchive.OpenArchive();
    zipArchive.BaseDir = folder;
    zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, {});
    QStringList names;
    ZipSearchResult rec;
    for (bool found = zipArchive.FindFirst(u"*.*"_s, rec, kAnyEntryButFoldersAttr, {}); found;
         found = zipArchive.FindNext(rec))
        names.append(rec.FileName);
    zipArchive.CloseArchive();
    return names;
}

bool Run(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

const QByteArray kText = "hello, package\r\n";
const QByteArray kRepeated = QByteArray("abcdefgh", 8).repeated(600);

template <typename Change> TestEntry With(TestEntry e, Change change)
{
    change(e);
    return e;
}

// A Zip64 end record and a valid locator in front of an end record whose counts and sizes are saturated.
QByteArray Zip64Archive(const TestEntry& e)
{
    QByteArray archive = Archive({e});
    const qsizetype directoryEnd = archive.size() - zip::kEndRecordSize;
    QByteArray zip64;
    ByteWriter out(zip64);
    out.U32(zip::kZip64EndRecordSignature);
    out.U64(zip::kZip64EndRecordSize - 12);
    out.Zeros(zip::kZip64EndRecordSize - 12);
    out.U32(zip::kZip64LocatorSignature);
    out.U32(0);
    out.U64(static_cast<std::uint64_t>(directoryEnd));
    out.U32(1);
    QByteArray end = archive.mid(directoryEnd);
    for (int at : {8, 10})
        end[at] = end[at + 1] = '\xFF';
    for (int at : {12, 16})
        end.replace(at, 4, "\xFF\xFF\xFF\xFF");
    return archive.left(directoryEnd) + zip64 + end;
}

// Records every report and answers "cancelled" on the call numbered cancelOn (0: never), after
// running onCall.
class RecordingProgress : public Progress
{
public:
    explicit RecordingProgress(int cancelOnCall = 0) : cancelOn(cancelOnCall) {}
    bool Advance(qint64 done, qint64 total) override
    {
        calls.append({done, total});
        if (onCall)
            onCall();
        return calls.size() != cancelOn;
    }

    QList<std::pair<qint64, qint64>> calls;
    int cancelOn = 0;
    std::function<void()> onCall;
};

// What is wrong with a run of reports: a total other than the one expected, or done falling or
// leaving 0..total. Empty when nothing is.
QString WrongReports(const QList<std::pair<qint64, qint64>>& calls, qint64 total)
{
    qint64 last = 0;
    for (const auto& [done, reportedTotal] : calls) {
        if (reportedTotal != total || done < last || done > total)
            return u"%1 of %2 after %3"_s.arg(done).arg(reportedTotal).arg(last);
        last = done;
    }
    return {};
}

// No central directory, so opening scans: 300,000 bytes in front (five pieces of the scan before the
// first header), a stored entry of three data blocks, a deflated one of five output pieces, a small one.
constexpr qsizetype kLeadIn = 300000;
const QByteArray kStoredBig(2621440, 's');
const QByteArray kDeflatedBig = QByteArray("abcdefgh").repeated(40000);

QByteArray ScannedArchive()
{
    return QByteArray(kLeadIn, 'z') + LocalPart(Entry("a.bin", kStoredBig)) +
           LocalPart(Entry("b.bin", kDeflatedBig, zip::kMethodDeflated)) + LocalPart(Entry("c.txt", kText));
}

} // namespace

class ArchiveReadTest : public QObject
{
    Q_OBJECT

private slots:
    // Archives that zip and Python's zipfile write: the root entries come out byte for byte under
    // their names, in order; entries in folders are neither extracted nor listed.
    void otherTools_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("contents");
        const QString python = uR"(
import io, sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
def info(name):
    i = zipfile.ZipInfo(name, (2011, 5, 14, 13, 45, 30))
    i.compress_type = zipfile.ZIP_DEFLATED
    return i
)"_s;
        QTest::newRow("zip -0") << u"zip"_s << u"-0"_s << QStringList{u"a.txt"_s, u"b.bin"_s}
                                << QList<QByteArray>{kText, kRepeated};
        QTest::newRow("zip -9") << u"zip"_s << u"-9"_s << QStringList{u"a.txt"_s, u"b.bin"_s}
                                << QList<QByteArray>{kText, kRepeated};
        QTest::newRow("python, deflated, a folder entry")
            << u"python3"_s
            << python + u"z.writestr(info('a.txt'), b'hello, package\\r\\n')\n"
                        "z.writestr(info('sub/inner.txt'), b'inner')\n"
                        "z.writestr(info('b.bin'), b'abcdefgh' * 600)\n"_s
            << QStringList{u"a.txt"_s, u"b.bin"_s} << QList<QByteArray>{kText, kRepeated};
        QTest::newRow("python, UTF-8 name with flag bit 11, archive comment")
            << u"python3"_s
            << python + u"z.writestr(info('Плагин ★.plg'), b'hello, package\\r\\n')\nz.comment = b'a comment'\n"_s
            << QStringList{u"Плагин ★.plg"_s} << QList<QByteArray>{kText};
        QTest::newRow("python, OEM name without flag bit 11")
            << u"python3"_s
            << u"import zipfile\nzipfile.ZipInfo._encodeFilenameFlags = lambda self: (self.filename.encode('cp866'), self.flag_bits)\n"_s +
                   python + u"z.writestr(info('Привет.plg'), b'hello, package\\r\\n')\n"_s
            << QStringList{u"Привет.plg"_s} << QList<QByteArray>{kText};
        QTest::newRow("python, bytes in front of the first entry")
            << u"python3"_s
            << python +
                   u"z.writestr(info('a.txt'), b'hello, package\\r\\n')\nz.close()\n"
                   "data = open(sys.argv[1], 'rb').read()\nopen(sys.argv[1], 'wb').write(b'#!stub\\n' * 10 + data)\n"_s
            << QStringList{u"a.txt"_s} << QList<QByteArray>{kText};
        QTest::newRow("python, data descriptors from a stream that cannot seek") << u"python3"_s << uR"(
import io, sys, zipfile
class Stream(io.RawIOBase):
    def __init__(self): self.data = bytearray()
    def writable(self): return True
    def write(self, b): self.data += b; return len(b)
s = Stream()
with zipfile.ZipFile(s, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('a.txt', b'hello, package\r\n')
    z.writestr('b.bin', b'abcdefgh' * 600)
open(sys.argv[1], 'wb').write(bytes(s.data))
)"_s << QStringList{u"a.txt"_s, u"b.bin"_s} << QList<QByteArray>{kText, kRepeated};
    }
    void otherTools()
    {
        QFETCH(QString, program);
        QFETCH(QString, script);
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, contents);
        QTemporaryDir dir;
        const QString archive = dir.filePath(u"made.zip"_s);
        const QDateTime time(QDate(2011, 5, 14), QTime(13, 45, 30), Qt::LocalTime);
        if (program == u"zip"_s) {
            QDir(dir.path()).mkdir(u"src"_s);
            QDir(dir.path()).mkdir(u"src/sub"_s);
            for (qsizetype i = 0; i < names.size(); ++i) {
                QFile file(dir.filePath(u"src/"_s + names[i]));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(contents[i]);
                file.flush();
                QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
            }
            WriteFile(dir.filePath(u"src/sub/inner.txt"_s), "inner");
            QVERIFY(Run(u"zip"_s, {u"-q"_s, script, u"-r"_s, archive, u"."_s}, dir.filePath(u"src"_s)));
        } else {
            QVERIFY(Run(u"python3"_s, {u"-c"_s, script, archive}, dir.path()));
        }
        const QString out = dir.filePath(u"out"_s);
        QDir(dir.path()).mkdir(u"out"_s);
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        const QStringList listed = OpenExtractList(zipArchive, archive, out);

        FileMap expected;
        for (qsizetype i = 0; i < names.size(); ++i)
            expected.insert(names[i], contents[i]);
        QCOMPARE(FilesIn(out), expected);
        QCOMPARE(prompts.questions, QStringList());
        if (program == u"zip"_s) {
            // zip lists the folder's entries in the order it finds them, so only the set is fixed.
            QStringList sorted = listed;
            sorted.sort();
            QCOMPARE(sorted, names);
        } else {
            QCOMPARE(listed, names);
        }
        if (!script.contains(u"Stream"_s)) {
            for (const QString& name : names)
                QCOMPARE(QFileInfo(out + u'/' + name).lastModified(), time);
        }
    }

    // Each archive is broken in one way; extraction answers Ignore to every prompt. Afterwards the
    // target folder holds exactly the listed files, nothing lies beside it and the archive is unchanged.
    void brokenArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("error"); // raised by OpenArchive or ExtractFiles
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<FileMap>("files");
        const TestEntry a = Entry("a.txt", kText);
        const TestEntry b = Entry("b.bin", kRepeated, zip::kMethodDeflated);
        const QByteArray ab = Archive({a, b});
        const FileMap both{{u"a.txt"_s, kText}, {u"b.bin"_s, kRepeated}};
        const FileMap onlyB{{u"b.bin"_s, kRepeated}};
        const QString invalid = u"Invalid archive file. - Native error: 00035"_s;
        const QStringList bad{Prompt(NativeCode::BadEntry)};
        const QByteArray zeros(1 << 20, '\0');

        QTest::newRow("empty file") << QByteArray() << invalid << QStringList() << FileMap();
        QTest::newRow("text file") << QByteArray("Not an archive at all.\n") << invalid << QStringList() << FileMap();
        QTest::newRow("central directory cut off: read by scanning")
            << ab.left(ab.size() - 30) << QString() << QStringList() << both;
        QTest::newRow("no central directory, data running past the end")
            << ab.left(LocalPart(a).size() + 30 + 5 + 10) << QString() << bad << FileMap{{u"a.txt"_s, kText}};
        QTest::newRow("end record comment length reaching past the end: read by scanning")
            << ab + "xy" << QString() << QStringList() << both;
        QTest::newRow("end record signature inside the comment")
            << Archive({a, b}, QByteArray("PK\x05\x06", 4) + QByteArray(16, '\0') + QByteArray("\x07\x00", 2))
            << QString() << QStringList() << both;
        QTest::newRow("Zip64 archive") << Zip64Archive(a) << invalid << QStringList() << FileMap();
        QTest::newRow("method 9") << Archive({With(a, [](TestEntry& e) { e.local.method = e.central.method = 9; }), b})
                                  << QString() << QStringList{Prompt(NativeCode::Deflate64)} << onlyB;
        QTest::newRow("method 12") << Archive(
                                          {With(a, [](TestEntry& e) { e.local.method = e.central.method = 12; }), b})
                                   << QString() << bad << onlyB;
        QTest::newRow("CRC mismatch") << Archive({With(a, [](TestEntry& e) { e.local.crc = e.central.crc ^= 1; }), b})
                                      << QString() << bad << onlyB;
        QTest::newRow("local header size unlike the central record")
            << Archive({With(a, [](TestEntry& e) { e.local.uncompressedSize = e.local.compressedSize -= 1; }), b})
            << QString() << bad << onlyB;
        QTest::newRow("stored entry with unequal sizes")
            << Archive({With(a, [](TestEntry& e) { e.local.uncompressedSize = e.central.uncompressedSize += 1; }), b})
            << QString() << bad << onlyB;
        QTest::newRow("two records sharing one entry's bytes") << Archive({a, b,
                                                                           With(Entry("c.txt", kText),
                                                                                [](TestEntry& e) {
                                                                                    e.offset = 0;
                                                                                    e.written = false;
                                                                                })})
                                                               << QString() << bad + bad << onlyB;
        QTest::newRow("data running into the central directory")
            << Archive({b, With(a, [](TestEntry& e) { e.local.compressedSize = e.central.compressedSize += 40; })})
            << QString() << bad << onlyB;
        QTest::newRow("deflated output beyond the declared size")
            << Archive({With(Entry("bomb.bin", zeros, zip::kMethodDeflated),
                             [](TestEntry& e) { e.local.uncompressedSize = e.central.uncompressedSize = 1000; }),
                        b})
            << QString() << bad << onlyB;
        QTest::newRow("deflate stream ending early") << Archive({With(b, [](TestEntry& e) {
            e.data.chop(4);
            e.local.compressedSize = e.central.compressedSize -= 4;
        })}) << QString() << bad << FileMap();
        QTest::newRow("bytes behind the deflate stream") << Archive({With(b, [](TestEntry& e) {
            e.data += "junk";
            e.local.compressedSize = e.central.compressedSize += 4;
        })}) << QString() << bad << FileMap();
        QTest::newRow("stored entry with a data descriptor and no central directory")
            << LocalPart(With(a, [](TestEntry& e) { e.local.flags = zip::kFlagDataDescriptor; })) +
                   QByteArray("PK\x07\x08", 4) + QByteArray(12, '\0')
            << QString() << bad << FileMap();
        const QByteArray quoted = LocalPart(Entry("inner.txt", kText));
        QTest::newRow("local header quoted in stored data, no central directory")
            << LocalPart(Entry("outer.zip", quoted)) << QString() << QStringList() << FileMap{{u"outer.zip"_s, quoted}};
        QTest::newRow("encrypted entry skipped")
            << Archive({With(a, [](TestEntry& e) { e.local.flags = e.central.flags = zip::kFlagEncrypted; }), b})
            << QString() << QStringList() << onlyB;
        QTest::newRow("Unicode name field wins over the 8-bit name")
            << Archive({Named(Entry("x.txt", kText), u"Demo.plg"_s)}) << QString() << QStringList()
            << FileMap{{u"Demo.plg"_s, kText}};
        QTest::newRow("local header beyond the file's end") << Archive({b, With(a,
                                                                                [](TestEntry& e) {
                                                                                    e.offset = 100000;
                                                                                    e.written = false;
                                                                                })})
                                                            << u"Stream read error"_s << QStringList() << onlyB;
        for (const char* name : {"..", ".", "", "../x", "/abs", "\\abs", "a\\..\\..\\x", "C:x", "sub/.."})
            QTest::addRow("unsafe name \"%s\"", name)
                << Archive({Entry(name, kText), b}) << QString() << QStringList() << onlyB;
        QTest::newRow("unsafe name with NUL")
            << Archive({Entry(QByteArray("x\0y", 3), kText), b}) << QString() << QStringList() << onlyB;
        QTest::newRow("Unicode name field turning a harmless name into ../evil")
            << Archive({Named(Entry("harmless.txt", kText), u"../evil"_s), Named(Entry("h2.txt", kText), u".."_s), b})
            << QString() << QStringList() << onlyB;
        QTest::newRow("a name twice: the last copy stays")
            << Archive({a, b, Entry("a.txt", "second")}) << QString() << QStringList()
            << FileMap{{u"a.txt"_s, "second"}, {u"b.bin"_s, kRepeated}};
        QTest::newRow("a name twice, the last damaged: neither copy stays")
            << Archive({a, b, With(Entry("a.txt", "second"), [](TestEntry& e) { e.local.crc = e.central.crc ^= 1; })})
            << QString() << bad << onlyB;
        QTest::newRow("a name twice, the last encrypted: the first copy stays")
            << Archive({a, b,
                        With(Entry("a.txt", "second"),
                             [](TestEntry& e) { e.local.flags = e.central.flags = zip::kFlagEncrypted; })})
            << QString() << QStringList() << both;
    }
    void brokenArchives()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, error);
        QFETCH(QStringList, questions);
        QFETCH(FileMap, files);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"broken.zrk"_s);
        WriteFile(path, archive);
        const QString out = dir.filePath(u"deep/out"_s);
        QVERIFY(QDir().mkpath(out));
        test::RecordingPrompts prompts;
        prompts.answers = QList<Answer>(10, Answer::Ignore);
        ZipArchive zipArchive(prompts);
        QString raised;
        try {
            OpenExtractList(zipArchive, path, out);
        } catch (const Error& e) {
            raised = e.Message();
        }
        zipArchive.CloseArchive();
        QCOMPARE(raised, error);
        QCOMPARE(prompts.questions, questions);
        QCOMPARE(FilesIn(out), files);
        QCOMPARE(FilesIn(dir.filePath(u"deep"_s)).keys(), QStringList{u"out"_s});
        QCOMPARE(FilesIn(dir.path()).keys(), (QStringList{u"broken.zrk"_s, u"deep"_s}));
        QCOMPARE(ReadFile(path), archive);

        // Extracted into memory, the same archive asks the same and gives the same files, and
        // nothing more is written.
        test::RecordingPrompts memoryPrompts;
        memoryPrompts.answers = prompts.answers;
        ZipArchive memoryArchive(memoryPrompts);
        ExtractedFiles extracted;
        memoryArchive.MemoryTarget = &extracted;
        raised.clear();
        try {
            OpenExtractList(memoryArchive, path, dir.filePath(u"nowhere"_s));
        } catch (const Error& e) {
            raised = e.Message();
        }
        memoryArchive.CloseArchive();
        QCOMPARE(raised, error);
        QCOMPARE(memoryPrompts.questions, questions);
        QCOMPARE(extracted.Count(), files.size());
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            const QByteArray* bytes = extracted.Find(file.key());
            QVERIFY2(bytes, qPrintable(file.key()));
            QCOMPARE(*bytes, file.value());
        }
        QCOMPARE(FilesIn(dir.path()).keys(), (QStringList{u"broken.zrk"_s, u"deep"_s}));
    }

    // A file extracted into memory is found by the paths that name it in a folder holding only
    // the extracted files, and by no other; a name the file system refuses fails as on disk.
    void memoryLookupAsFolder_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* path : {"a.txt", "./a.txt", ".//a.txt", "a.txt/", "a.txt/.", "sub/../a.txt", "../a.txt",
                                 "A.TXT", "", ".", "..", "/", "b.bin", "./b.bin/x", "c.txt"})
            QTest::addRow("\"%s\"", path) << QString::fromUtf8(path);
    }
    void memoryLookupAsFolder()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        const QString package = dir.filePath(u"p.zrk"_s);
        const QByteArray longest(255, 'n');
        WriteFile(package, Archive({Entry("a.txt", kText), Entry("b.bin", kRepeated, zip::kMethodDeflated),
                                    Entry(longest, "fits"), Entry(longest + "n", "too long")}));
        const QString out = dir.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        test::RecordingPrompts prompts;
        prompts.answers = {Answer::Ignore};
        ZipArchive onDisk(prompts);
        OpenExtractList(onDisk, package, out);
        QCOMPARE(prompts.questions.size(), 1);

        test::RecordingPrompts memoryPrompts;
        memoryPrompts.answers = {Answer::Ignore};
        ZipArchive inMemory(memoryPrompts);
        ExtractedFiles extracted;
        inMemory.MemoryTarget = &extracted;
        OpenExtractList(inMemory, package, out);
        QCOMPARE(memoryPrompts.questions,
                 QStringList{Prompt(NativeCode::CannotCreateTarget).arg(QString::fromLatin1(longest + "n"))});
        QCOMPARE(extracted.Count(), 3);
        QVERIFY(extracted.Find(QString::fromLatin1(longest)));

        const bool onDiskFound = QFileInfo(out + u'/' + path).isFile();
        QCOMPARE(extracted.Find(path) != nullptr, onDiskFound);
        if (onDiskFound)
            QCOMPARE(*extracted.Find(path), ReadFile(out + u'/' + path));
    }

    // What stands at a target path is replaced, never written through: a read-only file, and a
    // symbolic link whose target stays as it was. The read-only attribute reaches the new file.
    void existingTargets()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        WriteFile(dir.filePath(u"victim"_s), "keep me");
        WriteFile(out + u"/a.txt"_s, "old");
        QVERIFY(QFile::setPermissions(out + u"/a.txt"_s, QFileDevice::ReadOwner));
        QVERIFY(QFile::link(dir.filePath(u"victim"_s), out + u"/b.bin"_s));
        QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), out + u"/c.txt"_s));
        const TestEntry readOnly =
            With(Entry("a.txt", kText), [](TestEntry& e) { e.central.externalAttributes = 0x21; });
        WriteFile(dir.filePath(u"p.zrk"_s),
                  Archive({readOnly, Entry("b.bin", kRepeated, zip::kMethodDeflated), Entry("c.txt", "c")}));
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        OpenExtractList(zipArchive, dir.filePath(u"p.zrk"_s), out);
        QCOMPARE(prompts.questions, QStringList());
        QCOMPARE(FilesIn(out), (FileMap{{u"a.txt"_s, kText}, {u"b.bin"_s, kRepeated}, {u"c.txt"_s, "c"}}));
        QVERIFY(!(QFileInfo(out + u"/a.txt"_s).permissions() & QFileDevice::WriteOwner));
        QVERIFY(QFileInfo(out + u"/b.bin"_s).permissions() & QFileDevice::WriteOwner);
        QVERIFY(!QFileInfo(out + u"/b.bin"_s).isSymLink());
        QCOMPARE(ReadFile(dir.filePath(u"victim"_s)), QByteArray("keep me"));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"nowhere"_s)));
    }

    // Retry extracts the entry again, Abort ends the extraction before the next entry.
    void retryThenAbort()
    {
        QTemporaryDir dir;
        const TestEntry broken = With(Entry("a.txt", kText), [](TestEntry& e) { e.local.crc = e.central.crc ^= 1; });
        WriteFile(dir.filePath(u"p.zrk"_s), Archive({broken, Entry("b.bin", kRepeated)}));
        test::RecordingPrompts prompts;
        prompts.answers = {Answer::Retry, Answer::Abort};
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = dir.filePath(u"p.zrk"_s);
        zipArchive.OpenArchive();
        zipArchive.BaseDir = dir.path();
        const ExtractOutcome outcome = zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, {});
        zipArchive.CloseArchive();
        QCOMPARE(prompts.questions, QStringList(2, Prompt(NativeCode::BadEntry)));
        QCOMPARE(FilesIn(dir.path()).keys(), QStringList{u"p.zrk"_s});
        // The outcome names the entry the user stopped at, and says the rest was not tried.
        QVERIFY(outcome.aborted);
        QCOMPARE(outcome.failures.size(), 1);
        QCOMPARE(outcome.failures.first().storedName, u"a.txt"_s);
        QCOMPARE(outcome.failures.first().fault, ExtractFault::Corrupt);
    }

    // A path without a file becomes an empty archive that closes as the bare end record; a blank
    // name and extracting from a closed component fail with their codes.
    void openingWithoutArchive()
    {
        QTemporaryDir dir;
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = dir.filePath(u"new.zrk"_s);
        zipArchive.OpenArchive();
        ZipSearchResult rec;
        QVERIFY(!zipArchive.FindFirst(u"*.*"_s, rec, kAnyEntryButFoldersAttr, {}));
        zipArchive.CloseArchive();
        QCOMPARE(ReadFile(dir.filePath(u"new.zrk"_s)), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));

        zipArchive.FileName = dir.path() + u'/';
        QVERIFY_THROWS_EXCEPTION(Error, zipArchive.OpenArchive());
        try {
            zipArchive.OpenArchive();
        } catch (const Error& e) {
            QCOMPARE(e.Message(),
                     u"Packwell1: File name is blank. Specify appropriate file name - Native error: 00009"_s);
        }
        try {
            zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, {});
            QFAIL("extracted while closed");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"Packwell1: Archive is not open - Native error: 00013"_s);
        }

        // A dangling link is no archive: opening fails and creates nothing where the link points.
        const QString link = dir.filePath(u"link.zrk"_s);
        QVERIFY(QFile::link(dir.filePath(u"nowhere.zrk"_s), link));
        zipArchive.FileName = link;
        try {
            zipArchive.OpenArchive();
            QFAIL("opened through a dangling link");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"Cannot open file \"%1\". No such file or directory"_s.arg(link));
        }
        QVERIFY(!zipArchive.IsOpen());
        QVERIFY(!QFileInfo::exists(dir.filePath(u"nowhere.zrk"_s)));
    }

    // The scan reads the file in pieces of 65,535 bytes that overlap by three: a local header
    // signature on either side of, or across, the first border is found.
    void scanAcrossPieceBorder_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("last in the first piece") << 65531;
        QTest::newRow("3 bytes in the first piece") << 65532;
        QTest::newRow("2 bytes in the first piece") << 65533;
        QTest::newRow("1 byte in the first piece") << 65534;
        QTest::newRow("first in the second piece") << 65535;
    }
    void scanAcrossPieceBorder()
    {
        QFETCH(int, offset);
        QTemporaryDir dir;
        WriteFile(dir.filePath(u"p.zrk"_s), QByteArray(offset, '\0') + LocalPart(Entry("a.txt", kText)));
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        QCOMPARE(OpenExtractList(zipArchive, dir.filePath(u"p.zrk"_s), dir.path()), QStringList{u"a.txt"_s});
        QCOMPARE(ReadFile(dir.filePath(u"a.txt"_s)), kText);
    }

    // Without a central directory the scan keeps the first 65,535 entries and reads no further.
    void scanStopsAtMostEntries()
    {
        QTemporaryDir dir;
        QByteArray archive;
        for (qsizetype i = 0; i < zip::kMaxEntries + 3; ++i)
            archive += LocalPart(Entry(QByteArray::number(i).rightJustified(5, '0'), "x"));
        WriteFile(dir.filePath(u"p.zrk"_s), archive);
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = dir.filePath(u"p.zrk"_s);
        zipArchive.OpenArchive();
        QCOMPARE(zipArchive.Directory().size(), zip::kMaxEntries);
        QCOMPARE(zipArchive.Directory().front().storedName, u"00000"_s);
        QCOMPARE(zipArchive.Directory().back().storedName, u"65534"_s);
    }

    // The scan reports how far into the file it has read, a few times per piece at most; the
    // extraction reports the bytes written of all entries taking part and ends at their sum.
    void progress()
    {
        QTemporaryDir dir;
        const QByteArray archive = ScannedArchive();
        WriteFile(dir.filePath(u"p.zrk"_s), archive);
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        RecordingProgress scanning;
        zipArchive.SetProgress(scanning);
        zipArchive.FileName = dir.filePath(u"p.zrk"_s);
        zipArchive.OpenArchive();
        QCOMPARE(zipArchive.Directory().size(), 3);
        QCOMPARE(WrongReports(scanning.calls, archive.size()), QString());
        QVERIFY2(scanning.calls.size() >= kLeadIn / 65535, qPrintable(QString::number(scanning.calls.size())));
        QVERIFY2(scanning.calls.size() <= archive.size() / 16384, qPrintable(QString::number(scanning.calls.size())));

        RecordingProgress extracting;
        zipArchive.SetProgress(extracting);
        zipArchive.BaseDir = dir.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(zipArchive.BaseDir));
        zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, {});
        const qint64 total = kStoredBig.size() + kDeflatedBig.size() + kText.size();
        QCOMPARE(WrongReports(extracting.calls, total), QString());
        QVERIFY(!extracting.calls.isEmpty());
        QCOMPARE(extracting.calls.last().first, total);
        QVERIFY2(extracting.calls.size() >= 3 && extracting.calls.size() <= total / 16384,
                 qPrintable(QString::number(extracting.calls.size())));
        QCOMPARE(prompts.questions, QStringList());
    }

    // A progress that cancels on its Nth report: a cancelled open leaves the component closed and
    // without a directory; a cancelled extraction leaves no part of the entry in progress, only
    // the entries finished before. Either way the component works on afterwards.
    void cancelling_data()
    {
        QTest::addColumn<int>("openCancelOn"); // the scan's report that cancels; 0: none
        QTest::addColumn<int>("extractCancelOn");
        QTest::addColumn<FileMap>("files"); // what the cancelled extraction leaves
        const FileMap a{{u"a.bin"_s, kStoredBig}};
        QTest::newRow("open, first piece") << 1 << 0 << FileMap();
        QTest::newRow("open, in front of the first entry") << 3 << 0 << FileMap();
        QTest::newRow("extract, second block of the stored entry") << 0 << 2 << FileMap();
        QTest::newRow("extract, once the stored entry is done") << 0 << 4 << a;
        QTest::newRow("extract, inside the deflated entry") << 0 << 6 << a;
    }
    void cancelling()
    {
        QFETCH(int, openCancelOn);
        QFETCH(int, extractCancelOn);
        QFETCH(FileMap, files);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.zrk"_s);
        WriteFile(path, ScannedArchive());
        const QString out = dir.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = path;
        zipArchive.BaseDir = out;
        RecordingProgress opening(openCancelOn);
        zipArchive.SetProgress(opening);
        if (openCancelOn > 0) {
            QVERIFY_THROWS_EXCEPTION(Cancelled, zipArchive.OpenArchive());
            QCOMPARE(opening.calls.size(), openCancelOn);
            QVERIFY(!zipArchive.IsOpen());
            QVERIFY(zipArchive.Directory().isEmpty());
            zipArchive.SetProgress(NoProgress());
            zipArchive.OpenArchive();
        } else {
            zipArchive.OpenArchive();
            RecordingProgress extracting(extractCancelOn);
            zipArchive.SetProgress(extracting);
            QVERIFY_THROWS_EXCEPTION(Cancelled, zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, {}));
            QCOMPARE(extracting.calls.size(), extractCancelOn);
            QCOMPARE(FilesIn(out), files);
            zipArchive.SetProgress(NoProgress());
        }
        QCOMPARE(zipArchive.Directory().size(), 3);
        zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, {});
        QCOMPARE(FilesIn(out).keys(), (QStringList{u"a.bin"_s, u"b.bin"_s, u"c.txt"_s}));
        QCOMPARE(ReadFile(path), ScannedArchive());
    }

    // The progress runs while the process lock is held: an extraction it starts on the same thread
    // goes through (a lock that is not recursive hangs here until the test watchdog ends it), while
    // one on another thread waits until the first has ended.
    void processLock()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.zrk"_s);
        WriteFile(path, Archive({Entry("a.bin", kStoredBig)}));
        const QStringList outs{dir.filePath(u"outer"_s), dir.filePath(u"nested"_s), dir.filePath(u"other"_s)};
        test::RecordingPrompts prompts[3];
        std::unique_ptr<ZipArchive> packwells[3];
        for (int i = 0; i < 3; ++i) {
            QVERIFY(QDir().mkpath(outs[i]));
            packwells[i] = std::make_unique<ZipArchive>(prompts[i]);
            packwells[i]->FileName = path;
            packwells[i]->BaseDir = outs[i];
            packwells[i]->OpenArchive();
        }
        std::atomic<bool> otherDone = false;
        bool otherDoneWhileHeld = true;
        std::thread other;
        RecordingProgress progress;
        progress.onCall = [&] {
            if (progress.calls.size() != 1)
                return;
            packwells[1]->ExtractFiles(u"*"_s, kAnyFileAttr, {});
            other = std::thread([&] {
                packwells[2]->ExtractFiles(u"*"_s, kAnyFileAttr, {});
                otherDone = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            otherDoneWhileHeld = otherDone;
        };
        packwells[0]->SetProgress(progress);
        packwells[0]->ExtractFiles(u"*"_s, kAnyFileAttr, {});
        other.join();
        QVERIFY(!otherDoneWhileHeld);
        for (const QString& out : outs)
            QCOMPARE(ReadFile(out + u"/a.bin"_s), kStoredBig);
    }

    // A package our writer made reads back: names in any script, bytes, times and order.
    void packageRoundTrip()
    {
        QTemporaryDir dir;
        const QStringList names{u"Demo.plg"_s, u"Плагин.plg"_s, u"fac12345 ★.cre"_s};
        const QList<QByteArray> contents{kText, kRepeated, QByteArray()};
        const QDateTime time(QDate(2011, 5, 14), QTime(13, 45, 30), Qt::LocalTime);
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = dir.filePath(u"p.zrk"_s);
        zipArchive.OpenArchive(kCreateMode);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString source = dir.filePath(names[i]);
            WriteFile(source, contents[i]);
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
            file.close();
            zipArchive.AddFiles(source, kAnyFileAttr, {});
        }
        zipArchive.CloseArchive();
        const QString out = dir.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        QCOMPARE(OpenExtractList(zipArchive, dir.filePath(u"p.zrk"_s), out), names);
        QCOMPARE(prompts.questions, QStringList());
        for (qsizetype i = 0; i < names.size(); ++i) {
            QCOMPARE(ReadFile(out + u'/' + names[i]), contents[i]);
            QCOMPARE(QFileInfo(out + u'/' + names[i]).lastModified(), time);
        }
    }

    // How a name was stored decides how it reads: flag bit 11, Info-ZIP's Unicode path field when
    // its CRC is the stored name's, our own Unicode name field over everything, raw UTF-8 as the
    // ZIP tools of Linux write it, and OEM bytes as Windows tools write them, also the few OEM
    // names whose bytes happen to be valid UTF-8. The same holds when the central directory is
    // lost and the local headers are scanned, with or without an end record, but for the
    // unflagged OEM bytes below.
    void entryNamesAsStored_data()
    {
        QTest::addColumn<QByteArray>("name8");
        QTest::addColumn<bool>("utf8Flag");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<int>("read"); // how the archive is read: a NameSource
        QTest::addColumn<QString>("name");
        const QByteArray ascii("Chuzhoj.plg");
        const QByteArray utf8 = u"Чужой.plg"_s.toUtf8();
        const QByteArray oem = QByteArray::fromHex("97E3A6AEA92E706C67"); // "Чужой.plg" in code page 866
        for (const NameSource read : {NameSource::Central, NameSource::Scanned, NameSource::ScannedBehindEndRecord}) {
            const char* how = read == NameSource::Central                  ? "central"
                              : read == NameSource::ScannedBehindEndRecord ? "scanned, end record"
                                                                           : "scanned";
            const int r = static_cast<int>(read);
            QTest::addRow("%s: flag", how) << utf8 << true << QByteArray() << r << u"Чужой.plg"_s;
            QTest::addRow("%s: Unicode path", how)
                << ascii << false << UnicodePathField(u"Чужой.plg"_s, ascii) << r << u"Чужой.plg"_s;
            QTest::addRow("%s: Unicode path, stale CRC", how)
                << ascii << false << UnicodePathField(u"Чужой.plg"_s, "Old.plg") << r << u"Chuzhoj.plg"_s;
            QTest::addRow("%s: Unicode path, other version", how)
                << ascii << false << UnicodePathField(u"Чужой.plg"_s, ascii, 2) << r << u"Chuzhoj.plg"_s;
            QTest::addRow("%s: both fields", how)
                << ascii << false << UnicodePathField(u"Чужой.plg"_s, ascii) + UnicodeField(u"Наш.plg"_s) << r
                << u"Наш.plg"_s;
            // A field one byte short holds no whole last unit: the 8-bit name stands.
            QTest::addRow("%s: Unicode name one byte short", how)
                << ascii << false << UnicodeField(u"Наш.plg"_s, 1) << r << u"Chuzhoj.plg"_s;
            QTest::addRow("%s: Unicode name one byte short, then a block", how)
                << ascii << false << UnicodeField(u"Наш.plg"_s, 1) + UnicodePathField(u"Чужой.plg"_s, ascii) << r
                << u"Чужой.plg"_s;
            QTest::addRow("%s: raw UTF-8", how) << utf8 << false << QByteArray() << r << u"Чужой.plg"_s;
            QTest::addRow("%s: raw UTF-8, CJK", how)
                << u"名前.plg"_s.toUtf8() << false << QByteArray() << r << u"名前.plg"_s;
            QTest::addRow("%s: ASCII", how) << ascii << false << QByteArray() << r << u"Chuzhoj.plg"_s;
            // Unflagged bytes that are not UTF-8 as written on Linux are OEM in a central record
            // and behind an end record; scanned with no end record there is no telling, and they
            // read as ANSI. Only the central directory takes OEM bytes that turn into UTF-8 in ANSI
            // ("а" is D0 B0, "Р°" in code page 1251, 90 F8 in 866, as a Windows tool writes a
            // UTF-8 name) for UTF-8.
            const bool alone = read == NameSource::Scanned;
            QTest::addRow("%s: OEM, not UTF-8", how)
                << oem << false << QByteArray() << r << (alone ? u"—г¦®©.plg"_s : u"Чужой.plg"_s);
            QTest::addRow("%s: OEM that is also UTF-8", how)
                << QByteArray::fromHex("E2AEAD2E706C67") << false << QByteArray() << r
                << (alone ? u"в®\u00AD.plg"_s : u"тон.plg"_s);
            QTest::addRow("%s: UTF-8 through the OEM code page", how)
                << QByteArray::fromHex("90F82E706C67") << false << QByteArray() << r
                << (alone                         ? u"ђш.plg"_s
                    : read == NameSource::Central ? u"а.plg"_s
                                                  : u"Р°.plg"_s);
        }
    }
    void entryNamesAsStored()
    {
        QFETCH(QByteArray, name8);
        QFETCH(bool, utf8Flag);
        QFETCH(QByteArray, extra);
        QFETCH(int, read);
        QFETCH(QString, name);
        TestEntry entry = Entry(name8, kText);
        entry.extra = extra;
        if (utf8Flag)
            entry.local.flags = entry.central.flags = zip::kFlagUtf8Name;
        QByteArray archive = Archive({entry});
        switch (static_cast<NameSource>(read)) {
        case NameSource::Central: break;
        case NameSource::Scanned: archive = LocalPart(entry); break;
        case NameSource::ScannedBehindEndRecord: archive[LocalPart(entry).size() + 3] = 0; break; // no central record
        }
        QTemporaryDir dir;
        WriteFile(dir.filePath(u"p.zrk"_s), archive);
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = dir.filePath(u"p.zrk"_s);
        zipArchive.OpenArchive();
        QCOMPARE(zipArchive.Directory().size(), 1);
        QCOMPARE(zipArchive.Directory()[0].storedName, name);
        QCOMPARE(zipArchive.HasCentralDirectory(), static_cast<NameSource>(read) == NameSource::Central);
    }

    // The search record of an entry, masks with a folder part and case, and the attribute filter.
    void searching()
    {
        QTemporaryDir dir;
        const TestEntry folder = With(Entry("sub/", {}), [](TestEntry& e) { e.central.externalAttributes = 0x10; });
        WriteFile(dir.filePath(u"p.zrk"_s), Archive({Entry("b.bin", kRepeated, zip::kMethodDeflated), folder,
                                                     Entry("Sub/Inner.TXT", kText), Entry("a.txt", kText)}));
        test::RecordingPrompts prompts;
        ZipArchive zipArchive(prompts);
        zipArchive.FileName = dir.filePath(u"p.zrk"_s);
        zipArchive.OpenArchive();
        ZipSearchResult rec;
        QVERIFY(zipArchive.FindFirst(u"*.*"_s, rec, kAnyEntryButFoldersAttr, {}));
        QCOMPARE(rec.FileName, u"b.bin"_s);
        QCOMPARE(rec.StoredPath, QString());
        QCOMPARE(rec.UncompressedSize, kRepeated.size());
        QCOMPARE(rec.CompressedSize, RawDeflate(kRepeated).size());
        QCOMPARE(rec.CompressionRate, (1 - double(rec.CompressedSize) / double(rec.UncompressedSize)) * 100);
        QCOMPARE(rec.CRC, Crc(kRepeated));
        QCOMPARE(rec.LastModFileDate, 0x3EAE);
        QCOMPARE(rec.LastModFileTime, 0x6DAF);
        QCOMPARE(rec.ExternalFileAttributes, 0x20u);
        QVERIFY(zipArchive.FindNext(rec));
        QCOMPARE(rec.FileName, u"a.txt"_s);
        QVERIFY(!zipArchive.FindNext(rec));

        QVERIFY(zipArchive.FindFirst(u"*.TXT"_s, rec, kAnyEntryButFoldersAttr, {}));
        QCOMPARE(rec.FileName, u"a.txt"_s);
        QVERIFY(zipArchive.FindFirst(u"sub\\*.txt"_s, rec, kAnyEntryButFoldersAttr, {}));
        QCOMPARE(rec.FileName, u"Inner.TXT"_s);
        QCOMPARE(rec.StoredPath, u"Sub\\"_s);
        QVERIFY(zipArchive.FindFirst(u"*"_s, rec, kAnyFileAttr, u"*.bin"_s));
        QCOMPARE(rec.FileName, u"a.txt"_s);
        zipArchive.CloseArchive();
    }
};

ZENTRI_TEST(ArchiveReadTest)
#include "ArchiveReadTest.moc"
