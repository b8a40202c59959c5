// Loading Wine's Tahoma and the three fonts the windows use.
#include "WindowFonts.h"

#include "platform/RegularFile.h"

#include <QFontDatabase>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Tahoma's two faces are well under a megabyte each.
constexpr qint64 kMaxFontFileBytes = 16 * 1024 * 1024;

// 8 points at 96 dpi. A pixel size keeps text and the pixel layout in proportion on any screen.
constexpr int kFontPixels = 11;

QFont FontOf(const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(kFontPixels);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

void LoadWindowFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (const QString& file : {u"wine/fonts/tahoma.ttf"_s, u"wine/fonts/tahomabd.ttf"_s}) {
        // The search includes the user's own data folder: only a regular file of a font's size is
        // read, so a FIFO or a device there cannot hold start-up.
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, file);
        QFile font;
        if (!path.isEmpty() && OpenRegularFile(font, path) && font.size() <= kMaxFontFileBytes)
            QFontDatabase::addApplicationFontFromData(font.readAll());
    }
}

QFont WindowFont()
{
    QFont font = FontOf({u"Tahoma"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    // At 8 points Tahoma is drawn without smoothing, as the layout was drawn: smoothed, its bold
    // face looks almost regular, and the bold captions that signal unsaved changes would not show.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFont NoticeFont()
{
    QFont font = WindowFont();
    font.setBold(true);
    return font;
}

QFont UserTextFont()
{
    return FontOf({u"Arial Unicode MS"_s, u"DejaVu Sans"_s});
}

} // namespace zentri
