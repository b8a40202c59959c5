// Placeholder until the archive tests land.
#include "support/TestRegistry.h"

#include <QTest>

class ArchiveReadTest : public QObject
{
    Q_OBJECT
};

ZENTRI_TEST(ArchiveReadTest)
#include "ArchiveReadTest.moc"
