// Placeholder until the archive tests land.
#include "support/TestRegistry.h"

#include <QTest>

class ArchiveWriteTest : public QObject
{
    Q_OBJECT
};

ZENTRI_TEST(ArchiveWriteTest)
#include "ArchiveWriteTest.moc"
