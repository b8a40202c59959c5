// Both windows carry the program's icon, drawn from its SVG at the sizes a desktop asks for.
#include "WindowFixture.h"
#include "support/TestRegistry.h"
#include "ui/SourceWindow.h"

#include <QIcon>
#include <QImage>
#include <QTest>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

class WindowIconTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsCarryTheProgramIcon_data()
    {
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48}) {
            QTest::addRow("main window, %d px", size) << true << size;
            QTest::addRow("source window, %d px", size) << false << size;
        }
    }
    void windowsCarryTheProgramIcon()
    {
        QFETCH(bool, mainWindow);
        QFETCH(int, size);
        std::unique_ptr<WindowFixture> main;
        std::unique_ptr<SourceWindow> source;
        if (mainWindow)
            main = std::make_unique<WindowFixture>();
        else
            source = std::make_unique<SourceWindow>();
        const QIcon icon = mainWindow ? main->form->windowIcon() : source->windowIcon();
        QVERIFY(!icon.isNull());

        const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(size, size));
        // The rounded tile leaves the corners clear; between the first two sliders it shows its
        // blue (#2b5797), so the drawing is the SVG's and fills the size asked for.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
        const QColor tile = image.pixelColor(size / 2, size * 41 / 100);
        const auto near = [](int actual, int expected) { return std::abs(actual - expected) <= 6; };
        QVERIFY2(tile.alpha() == 255 && near(tile.red(), 0x2b) && near(tile.green(), 0x57) && near(tile.blue(), 0x97),
                 qPrintable(tile.name(QColor::HexArgb)));
    }
};

ZENTRI_TEST(WindowIconTest)
#include "WindowIconTest.moc"
