// Any bytes as a map file opened onto a real canvas: the load applies the
// object types, the settings and the rescaling, and the canvas paints the
// result offscreen, with and without a selected object in gate mode.  It
// must end in a loaded map or a refused file, never in a crash, a hang or a
// runaway allocation.

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/maptransfer.h"
#include "mapfile/mapfileerror.h"
#include "mapfile/mapfilereader.h"
#include "shell/globals.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

// Both live until the process ends: Qt's own teardown at exit is no part
// of what is fuzzed.
QApplication *application = nullptr;
ObjectContainerCanvas *canvas = nullptr;

void paint()
{
    QImage target(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    canvas->render(&target);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's image readers complain about every damaged picture.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    application = new QApplication(*argc, *argv);
    canvas = new ObjectContainerCanvas();
    canvas->resize(830, 555);
    canvas->Open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        // As File > Open hands it over: the open file, read in pieces.
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        MapTransfer::apply(MapFileReader::read(file), *canvas);
    } catch (const MapFileError &) {
        // A refused file leaves whatever the reader had got to.
    }

    // As the Grid window would set it from the loaded size.
    canvas->gridSteps = Globals::GridSize();
    canvas->gridHorizStartPos = Globals::GridHorzontal();
    paint();
    if (!canvas->mCanvasObjects.empty()) {
        canvas->SelectObject(0);
        canvas->setShowGate(true);
        paint();
        canvas->setShowGate(false);
        paint();
    }
    return 0;
}
