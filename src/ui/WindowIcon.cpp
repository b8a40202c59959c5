// The program's icon: an icon engine that draws the built-in SVG at each size asked for.
#include "WindowIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

class SvgIconEngine final : public QIconEngine
{
public:
    SvgIconEngine() = default;
    SvgIconEngine(const SvgIconEngine&) : QIconEngine() {}

    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return u"zentri-svg"_s; }

    // The drawing is square: the largest square that fits.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(0, std::min(size.width(), size.height()));
        return {side, side};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        Renderer().render(painter, QRectF(rect));
    }

    // Sizes are in device pixels: QIcon scales them for the screen before it asks. A window's
    // icon is only ever asked for in the normal mode, and every mode gets the same drawing.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = actualSize(size, mode, state).width();
        if (side == 0)
            return {};
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            Renderer().render(&painter, QRectF(0, 0, side, side));
        }
        return QPixmap::fromImage(std::move(image));
    }

private:
    // The SVG is read once, when the first size is drawn.
    QSvgRenderer& Renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(u":/zentri-deviza.svg"_s);
        return *m_renderer;
    }

    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace

QIcon ProgramIcon()
{
    return QIcon(new SvgIconEngine);
}

} // namespace zentri
