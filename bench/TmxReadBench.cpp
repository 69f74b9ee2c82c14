#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <time.h>

#include <string>
#include <utility>
#include <vector>

#include "engine.h"

namespace {

// The game's own levels.
const char* const kDemoMaps[] = {
    "map/map01/s101.tmx", "map/map01/s102.tmx",  "map/map01/s104.tmx", "map/map01/s506.tmx",
    "map/map01/s905.tmx", "map/map02/s201.tmx",  "map/map02/s202.tmx", "map/map03/s303.tmx",
    "map/map03/s306.tmx", "map/map04/s1008.tmx", "map/map04/s401.tmx", "map/map04/s404.tmx",
};
constexpr int kGeneratedObjects = 4000;
constexpr int kMapColumns = 400;
constexpr int kTile = 32;
constexpr int kLongPolylinePoints = 5000;

// Objects as the editor writes a crowded level: enemies with a property, tile objects with
// flip bits, and now and then a polyline.
std::string objectHeavyMap() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "width=\"400\" height=\"16\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
        "<objectgroup id=\"2\" name=\"enemies\">\n";
    for (int i = 0; i < kGeneratedObjects; ++i) {
        const std::string x = std::to_string(i * 37 % (kMapColumns * kTile)) + ".25";
        const std::string y = std::to_string(i * 13 % (16 * kTile)) + ".5";
        xml += "<object id=\"" + std::to_string(i + 1) + "\" name=\"e" + std::to_string(i) + "\" type=\"n0" +
               std::to_string(i % 10) + "\" x=\"" + x + "\" y=\"" + y + "\" width=\"64.5\" height=\"48\"";
        if (i % 4 == 0) {
            xml += " gid=\"" + std::to_string(2147483650u + static_cast<unsigned>(i % 7)) + "\"";
        }
        xml += "><properties><property name=\"hp\" value=\"3\"/></properties>";
        if (i % 10 == 0) {
            xml += "<polyline points=\"0,0 32.5,-16 64,0\"/>";
        }
        xml += "</object>\n";
    }
    return xml + "</objectgroup>\n</map>\n";
}

// One traced outline: a polyline of thousands of points, each read in time that does not grow
// with the length of the rest of the list.
std::string longPolylineMap() {
    std::string points;
    for (int i = 0; i < kLongPolylinePoints; ++i) {
        points += (i ? " " : "") + std::to_string(i * 3) + ".5," + std::to_string(i * 7 % 480) + ".25";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
           "width=\"400\" height=\"16\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
           "<objectgroup id=\"2\" name=\"ground\">\n<object id=\"1\" name=\"outline\" x=\"0\" y=\"0\">"
           "<polyline points=\"" +
           points + "\"/></object>\n</objectgroup>\n</map>\n";
}

// The thread's own CPU time, so that other work on a busy machine does not count.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times the reader on one map. "xml_us" is the XML library's parse of the same text alone, the
// floor under any reader, and "ratio" the reader's time over it. Each map read is freed only
// once the next one is read: a heap emptied at the end of every iteration is given back to
// the system and faulted in again by the next, which times the kernel more than the reader.
void readMap(benchmark::State& state, const std::string& path, const std::string& xml) {
    const engine::TmxParser::FileReader noFiles = [](const std::string&, std::string*) { return false; };
    double readSeconds = 0;
    double xmlSeconds = 0;
    engine::TmxMapInfo previous;
    for (auto _ : state) {
        double start = cpuSeconds();
        engine::TmxParser parser(path, noFiles);
        engine::TmxMapInfo info;
        benchmark::DoNotOptimize(parser.parse(xml, &info));
        const double read = cpuSeconds() - start;
        state.SetIterationTime(read);
        readSeconds += read;
        start = cpuSeconds();
        tinyxml2::XMLDocument document;
        benchmark::DoNotOptimize(document.Parse(xml.data(), xml.size()));
        xmlSeconds += cpuSeconds() - start;
        previous = std::move(info);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["xml_us"] = xmlSeconds / iterations * 1e6;
    state.counters["ratio"] = xmlSeconds > 0 ? readSeconds / xmlSeconds : 0;
}

void BM_TmxReadDemoMap(benchmark::State& state) {
    const std::string path = kDemoMaps[state.range(0)];
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string xml = files->getStringFromFile(files->fullPathForFilename(path));
    state.SetLabel(path);
    if (xml.empty()) {
        state.SkipWithError("demo map missing");
        return;
    }
    readMap(state, path, xml);
    engine::FileUtils::destroyInstance();
}
BENCHMARK(BM_TmxReadDemoMap)->DenseRange(0, std::size(kDemoMaps) - 1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TmxReadObjectHeavyMap(benchmark::State& state) {
    state.SetLabel(std::to_string(kGeneratedObjects) + " objects");
    readMap(state, "bench/objects.tmx", objectHeavyMap());
}
BENCHMARK(BM_TmxReadObjectHeavyMap)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TmxReadLongPolylineMap(benchmark::State& state) {
    state.SetLabel(std::to_string(kLongPolylinePoints) + " points");
    readMap(state, "bench/outline.tmx", longPolylineMap());
}
BENCHMARK(BM_TmxReadLongPolylineMap)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
