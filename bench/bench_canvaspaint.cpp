// One repaint of the canvas while an object is dragged: a site photo as the
// background, the grid, and a course of a few hundred objects, for the
// picture formats a photo arrives in.

#include "canvas/objectcontainercanvas.h"
#include "shell/globals.h"
#include "shell/pictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

QImage photo(QImage::Format format)
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(90, 90, 95));
    for (int i = 0; i < 200; ++i)
        painter.fillRect(i * 20, i * 15, 300, 40, QColor(200, 200, 190));
    painter.end();
    return picture.convertToFormat(format);
}

void Repaint(benchmark::State &state)
{
    ObjectContainerCanvas canvas;
    canvas.resize(830, 555);
    canvas.Open();
    canvas.gridSteps = 50;
    Globals::setShowGrid(true);
    canvas.setBackdrop(photo(QImage::Format(state.range(0))));
    for (int i = 0; i < 300; ++i) {
        canvas.AddObject(Pictures::Cone_Top(), QStringLiteral("gate %1").arg(i), QStringLiteral("cone"));
        canvas.SelectedObject()->Left = (i * 37) % 800;
        canvas.SelectedObject()->Top = (i * 53) % 520;
    }
    QImage target(830, 555, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.SelectedObject()->Left += 1;
        canvas.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(Repaint)
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_ARGB32)
    ->Arg(QImage::Format_RGB888)
    ->Arg(QImage::Format_Indexed8)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
