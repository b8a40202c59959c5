// Renders an SVG icon as a square PNG of each size asked for: the bitmap sizes the desktop's icon
// themes expect beside the scalable icon. Run at build time:
//   zentri-render-icon ICON.svg OUTPUT-FOLDER NAME SIZE... → OUTPUT-FOLDER/SIZExSIZE/NAME.png
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

using namespace Qt::StringLiterals;

// Usage mistakes and bad sizes return 2; an SVG that cannot be read or a PNG that cannot be
// written returns 1.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Five arguments at least, counting the program itself: the SVG, the output folder, the name
    // and one size or more.
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: zentri-render-icon ICON.svg OUTPUT-FOLDER NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer renderer(arguments[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zentri-render-icon: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    // Sizes are handled one at a time, so a bad size after good ones stops with the earlier PNGs
    // already written.
    for (const QString& sizeText : arguments.mid(4)) {
        bool number = false;
        const int size = sizeText.toInt(&number);
        if (!number || size <= 0 || size > 1024) {
            std::fprintf(stderr, "zentri-render-icon: not a size: %s\n", qPrintable(sizeText));
            return 2;
        }
        // The image starts with undefined pixels, hence the transparent fill; render scales the
        // SVG to fill the whole square.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter);
        painter.end();
        // With folder "out", size 48 and name "app" the PNG goes to "out/48x48/app.png".
        const QString folder = u"%1/%2x%2"_s.arg(arguments[2]).arg(size);
        const QString path = u"%1/%2.png"_s.arg(folder, arguments[3]);
        QImageWriter writer(path, "png");
        writer.setCompression(9);
        // The folder is made before the write, and the premultiplied image is converted to
        // straight alpha for the PNG.
        if (!QDir().mkpath(folder) || !writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
            std::fprintf(stderr, "zentri-render-icon: cannot write %s: %s\n", qPrintable(path),
                         qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
