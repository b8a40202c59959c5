// The dump's line that names the file it was made of: the UID read back from a source's start in
// either encoding and line end, and nothing from a line of any other form or place.
#include "repository/RepositoryTextUidLine.h"

#include "base/Utf16Le.h"
#include "repository/AnyRepositoryFileWriter.h"
#include "repository/RepositoryText.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// Every dump begins with these two lines, and the UID line counts only directly after them.
const QString kHead = u"cenrep\nversion 1\n"_s;

} // namespace

class RepositoryTextUidLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Every version's dump starts with the line, and its UID is read back from the dump's bytes.
    void dumpNamesItsFile_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 0; version <= 3; ++version)
            QTest::addRow("version %d", version) << version;
    }
    void dumpNamesItsFile()
    {
        QFETCH(int, version);
        AnyRepositoryFile file;
        // Each byte of this UID differs, so reading its digits in the wrong order would give
        // another value.
        file.repositoryUid = 0xA0B1C2D3;
        file.version = static_cast<std::uint8_t>(version);
        const QString text = RepositoryText(file);
        QVERIFY2(text.startsWith(kHead + RepositoryUidLine(file.repositoryUid, file.version) + u'\n'),
                 qPrintable(text));
        // The UID is read both from the dump's UTF-8 text and from the text DumpRepositoryBytes
        // makes of the written file.
        QCOMPARE(RepositoryUidFromLine(text.toUtf8()), std::optional<std::uint32_t>(0xA0B1C2D3));
        QCOMPARE(RepositoryUidFromLine(DumpRepositoryBytes(AnyRepositoryFileBytes(file), u"f.cre"_s).toUtf8()),
                 std::optional<std::uint32_t>(0xA0B1C2D3));
    }

    void readsTheLine_data()
    {
        QTest::addColumn<QByteArray>("source");
        // A qint64 column lets -1 mean "no UID", a value outside the uint32 range.
        QTest::addColumn<qint64>("uid"); // -1: none
        const QByteArray line = u"# Репозиторий 0x101f8766, формат версии 1"_s.toUtf8();
        const QByteArray head = kHead.toUtf8();
        const QByteArray rest = "[platsec]\n[Main]\n1 int 1 0\n";
        QTest::newRow("dump") << head + line + '\n' + rest << 0x101F8766LL;
        // A line with no line end after it is still read.
        QTest::newRow("the line last, unended") << head + line << 0x101F8766LL;
        QTest::newRow("upper-case digits, version 3")
            << head + u"# Репозиторий 0xABCDEF01, формат версии 3\n"_s.toUtf8() << 0xABCDEF01LL;
        QTest::newRow("CR LF") << QByteArray(head + line + '\n' + rest).replace("\n", "\r\n") << 0x101F8766LL;
        QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + head + line + '\n' << 0x101F8766LL;
        QTest::newRow("UTF-16LE") << "\xFF\xFE" + Utf16LeBytes(QString::fromUtf8(head + line + "\r\n" + rest))
                                  << 0x101F8766LL;
        // A long tail after the line does not keep the UID from being read.
        QTest::newRow("UTF-16LE cut after the line")
            << "\xFF\xFE" + Utf16LeBytes(QString::fromUtf8(head + line + '\n' + QByteArray(400, 'x'))) << 0x101F8766LL;
        // Any other form or place is a comment like any other.
        QTest::newRow("first line") << line + '\n' + head << -1LL;
        QTest::newRow("after a section") << head + "[owner]\n0x1\n" + line + '\n' << -1LL;
        // A blank line between the head and the UID line breaks the required order.
        QTest::newRow("after a blank line") << head + '\n' + line + '\n' << -1LL;
        QTest::newRow("without cenrep") << "version 1\n" + line + '\n' << -1LL;
        // Only the exact form is read: an extra space, trailing text, seven digits, version 4 or
        // Latin words each give nothing.
        QTest::newRow("a space more") << head + u"# Репозиторий  0x101f8766, формат версии 1\n"_s.toUtf8() << -1LL;
        QTest::newRow("trailing text") << head + u"# Репозиторий 0x101f8766, формат версии 1 (копия)\n"_s.toUtf8()
                                       << -1LL;
        QTest::newRow("seven digits") << head + u"# Репозиторий 0x101f876, формат версии 1\n"_s.toUtf8() << -1LL;
        QTest::newRow("version 4") << head + u"# Репозиторий 0x101f8766, формат версии 4\n"_s.toUtf8() << -1LL;
        QTest::newRow("Latin letters") << head + "# Repository 0x101f8766, format version 1\n" << -1LL;
        QTest::newRow("empty") << QByteArray() << -1LL;
    }
    void readsTheLine()
    {
        QFETCH(QByteArray, source);
        QFETCH(qint64, uid);
        const std::optional<std::uint32_t> read = RepositoryUidFromLine(source);
        // The presence of a UID must match the expectation, and its value is compared only when
        // one was read.
        QCOMPARE(read.has_value(), uid >= 0);
        if (read)
            QCOMPARE(qint64(*read), uid);
    }
};

ZENTRI_TEST(RepositoryTextUidLineTest)
#include "RepositoryTextUidLineTest.moc"
