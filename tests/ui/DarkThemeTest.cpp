// Under a dark desktop theme the windows keep the light colours they were drawn in, so the fixed
// colours of the notices and the captions stay readable.
#include "WindowFixture.h"
#include "support/TestRegistry.h"
#include "ui/SourceWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark theme as a desktop would set it for every program.
QPalette DarkPalette()
{
    QPalette dark(QColor(220, 220, 220), QColor(45, 45, 45));
    dark.setColor(QPalette::Window, QColor(35, 35, 35));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    return dark;
}

} // namespace

class DarkThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void lightColoursUnderADarkTheme()
    {
        const QPalette desktop = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        {
            WindowFixture window;
            MainWindow& form = *window.form;
            SourceWindow source;
            const QColor background = form.palette().color(QPalette::Window);
            QVERIFY2(background.lightness() > 200, qPrintable(background.name()));
            // Every caption, the maroon and blue notices included, reads well on the window.
            for (const QLabel* label : form.findChildren<QLabel*>()) {
                const QColor text = label->palette().color(QPalette::WindowText);
                QVERIFY2(Contrast(text, label->palette().color(QPalette::Window)) >= 4.5,
                         qPrintable(label->objectName() + u": "_s + text.name()));
            }
            // Typed text in the fields and in the source window, dark on light.
            for (const QWidget* field : {static_cast<const QWidget*>(form.entryNameEdit),
                                         static_cast<const QWidget*>(form.pluginDescriptionEdit),
                                         static_cast<const QWidget*>(source.sourceText)}) {
                QVERIFY(field->palette().color(QPalette::Base).lightness() > 200);
                QVERIFY(Contrast(field->palette().color(QPalette::Text), field->palette().color(QPalette::Base)) >= 7);
            }
        }
        QApplication::setPalette(desktop);
    }
};

ZENTRI_TEST(DarkThemeTest)
#include "DarkThemeTest.moc"
