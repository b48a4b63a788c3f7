// Pictures for the end-to-end runs, made and read without the editor:
//   picturetool make <width> <height> <file>  a plain ground with a fine
//                                              pattern, in the format the
//                                              file's extension names
//   picturetool size <file>                   prints "<width> <height>"
//   picturetool pixel <file> <x> <y>          prints "<red> <green> <blue>"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "usage: picturetool make <width> <height> <file> | size <file> | pixel <file> <x> <y>\n";
    return 2;
}

// A grey ground with a faint check, close to one colour everywhere, so that
// anything drawn on it stands out.
QImage ground(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int shade = ((x / 8 + y / 8) % 2) ? 96 : 100;
            picture.setPixel(x, y, qRgb(shade, shade, shade + 4));
        }
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() == 5 && args[1] == QLatin1String("make")) {
        const int width = args[2].toInt();
        const int height = args[3].toInt();
        if (width <= 0 || height <= 0)
            return usage();
        if (!ground(width, height).save(args[4])) {
            QTextStream(stderr) << "cannot write " << args[4] << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("size")) {
        const QSize size = QImageReader(args[2]).size();
        if (!size.isValid()) {
            QTextStream(stderr) << "not a picture: " << args[2] << "\n";
            return 1;
        }
        out << size.width() << " " << size.height() << "\n";
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("pixel")) {
        const QImage picture(args[2]);
        const QPoint at(args[3].toInt(), args[4].toInt());
        if (picture.isNull() || !picture.rect().contains(at)) {
            QTextStream(stderr) << "no such pixel in " << args[2] << "\n";
            return 1;
        }
        const QColor colour = picture.pixelColor(at);
        out << colour.red() << " " << colour.green() << " " << colour.blue() << "\n";
        return 0;
    }
    return usage();
}
