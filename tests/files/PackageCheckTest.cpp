// (being written)
#include "support/TestRegistry.h"

#include <QTest>

class PackageCheckTest : public QObject
{
    Q_OBJECT
};

// The moc output is included below because the class declares Q_OBJECT in this source file.
ZENTRI_TEST(PackageCheckTest)
#include "PackageCheckTest.moc"
