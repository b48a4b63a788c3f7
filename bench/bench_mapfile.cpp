// Writing and reading a map whose background is a site photo: a 12-megapixel
// picture, opaque (24-bit BMP) or with transparency (32-bit), under a course
// of a few hundred objects.

#include "mapfile/mapfiletext.h"
#include "mapfile/mapfilewriter.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

QImage photo(bool transparent)
{
    QImage picture(4000, 3000, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    uint32_t noise = 12345;
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int alpha = transparent && (x / 100 + y / 100) % 2 ? 128 : 255;
            row[x] = qRgba(int(noise >> 24), (x + y) & 255, int(noise >> 16) & 255, alpha);
        }
    }
    return picture;
}

QString course()
{
    std::vector<MapObjectData> objects;
    for (int i = 0; i < 300; ++i)
        objects.push_back({i, QStringLiteral("gate %1").arg(i), 0, 10 * i, 5 * i, QStringLiteral("cone"), 0.1 * i});
    return QString::fromStdString(MapFileWriter::objectListText(objects));
}

MapSettings settings()
{
    MapSettings s;
    s.GridSize = 50;
    s.GateWidth = 15;
    s.SlalomWidth = 25;
    s.ConeSize = s.DirectionalSize = s.PointerSize = 100;
    return s;
}

void WriteMap(benchmark::State &state)
{
    const QImage background = photo(state.range(0) != 0);
    const QString objects = course();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = MapFileText::mapFileText(objects, background, settings());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["file_MB"] = double(bytes) / (1 << 20);
}

void ReadMap(benchmark::State &state)
{
    const std::string text = MapFileText::mapFileText(course(), photo(state.range(0) != 0), settings());
    for (auto _ : state) {
        const MapFileTextContent content = MapFileText::read(text);
        const QImage background = MapFileText::decodeBackground(content.background);
        if (background.isNull() || content.objects.size() != 300)
            state.SkipWithError("the map did not read back");
        benchmark::DoNotOptimize(background.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}

// A hostile file: a map object of many members the editor does not know.
// Reading time must grow with the file, not with the square of its members.
void ReadMapOfManyMembers(benchmark::State &state)
{
    std::string text = "{\"background\":\"\"";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += ",\"k" + std::to_string(i) + "\":1";
    text += "}";
    for (auto _ : state) {
        const MapFileTextContent content = MapFileText::read(text);
        benchmark::DoNotOptimize(content.settings.size());
    }
    state.SetComplexityN(state.range(0));
}

// A course of many objects, up to a hundred thousand: reading time must
// grow with their number, not with its square.
void ReadMapOfManyObjects(benchmark::State &state)
{
    std::vector<MapObjectData> objects;
    for (int64_t i = 0; i < state.range(0); ++i)
        objects.push_back({i, QStringLiteral("gate"), 0, i % 800, i % 500, QStringLiteral("cone"), 0});
    QImage background(64, 48, QImage::Format_RGB32);
    background.fill(Qt::darkGreen);
    const std::string text = MapFileText::mapFileText(QString::fromStdString(MapFileWriter::objectListText(objects)),
                                                       background, settings());
    for (auto _ : state) {
        const MapFileTextContent content = MapFileText::read(text);
        if (content.objects.size() != objects.size())
            state.SkipWithError("the objects did not read back");
        benchmark::DoNotOptimize(content.objects.data());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(WriteMap)->Arg(0)->Arg(1)->ArgName("transparent")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMap)->Arg(0)->Arg(1)->ArgName("transparent")->Unit(benchmark::kMillisecond);

BENCHMARK(ReadMapOfManyObjects)->RangeMultiplier(4)->Range(1 << 11, 1 << 15)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMapOfManyMembers)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
