// The archive's CRC-32 against zlib's for lengths around each step of its folding, from any
// alignment, and carried on from the CRC of the bytes before.
#include "archive/Crc32.h"

#include "support/TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>
#include <zlib.h>

using namespace zentri;

class Crc32Test : public QObject
{
    Q_OBJECT

private slots:
    void matchesZlib_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("offset"); // of the bytes in a larger buffer
        for (const int length : {0, 1, 15, 16, 63, 64, 255, 256, 257, 271, 272, 319, 320, 1000, 65536 + 13}) {
            for (const int offset : {0, 1, 7})
                QTest::addRow("%d bytes at %d", length, offset) << length << offset;
        }
        QTest::addRow("5 MB") << 5'000'003 << 3;
    }
    void matchesZlib()
    {
        QFETCH(int, length);
        QFETCH(int, offset);
        QByteArray buffer(length + offset, Qt::Uninitialized);
        QRandomGenerator random(static_cast<quint32>(length));
        for (char& c : buffer)
            c = static_cast<char>(random.bounded(256));
        const QByteArrayView bytes = QByteArrayView(buffer).sliced(offset);
        const auto zlibCrc = [](uLong crc, QByteArrayView part) {
            return static_cast<std::uint32_t>(
                crc32_z(crc, reinterpret_cast<const Bytef*>(part.data()), static_cast<z_size_t>(part.size())));
        };
        QCOMPARE(Crc32(bytes), zlibCrc(0, bytes));
        // Carried on: the CRC of the first part given, as a writer copying block by block gives it.
        const qsizetype split = bytes.size() / 3;
        QCOMPARE(Crc32(Crc32(bytes.first(split)), bytes.sliced(split)), zlibCrc(0, bytes));
        QCOMPARE(Crc32(0x12345678, bytes), zlibCrc(0x12345678, bytes));
    }
};

ZENTRI_TEST(Crc32Test)
#include "Crc32Test.moc"
