/*
 * Times engine::TileMap::create() on a generated TMX level. The level text is built and registered
 * as an in-memory file before the timed loop, so generating it costs the result nothing. Its gids
 * come from a fixed formula, which makes each run load the same map. The layers are split over
 * three encodings, so one figure covers CSV, plain base64 and zlib-packed base64, along with an
 * object layer.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine.h"

namespace {

constexpr int kColumns = 400;
constexpr int kRows = 16;
constexpr int kLayers = 6;
constexpr int kObjects = 300;
constexpr int kTile = 32;
const char kMapPath[] = "bench/level.tmx";

// The last remainder keeps gids in 0 to 39: 0 is TMX's empty cell, and the tileset's 8 by 5 tiles
// take gids 1 to 40. Layer 1, index 3 gives 93 + 7 = 100, then 3, then 3.
uint32_t gidAt(int layer, int index) { return static_cast<uint32_t>((index * 31 + layer * 7) % 97 % 40); }

std::vector<unsigned char> gidBytes(int layer) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const uint32_t gid = gidAt(layer, i);
        // TMX wants each gid as four bytes, lowest first; the cast drops all but the low byte of
        // the shifted value.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(gid >> shift));
        }
    }
    return bytes;
}

std::string csvData(int layer) {
    std::string text = "<data encoding=\"csv\">\n";
    for (int i = 0; i < kColumns * kRows; ++i) {
        text += std::to_string(gidAt(layer, i)) + (i + 1 < kColumns * kRows ? "," : "\n");
    }
    return text + "</data>";
}

std::string base64Data(int layer, bool compressed) {
    std::vector<unsigned char> bytes = gidBytes(layer);
    if (compressed) {
        // compressBound() is the worst-case size. compress2() then overwrites size with the length
        // it really wrote, and the resize keeps the unused tail out of the base64 text.
        std::vector<unsigned char> packed(compressBound(static_cast<uLong>(bytes.size())));
        uLongf size = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
        packed.resize(size);
        bytes = std::move(packed);
    }
    return std::string("<data encoding=\"base64\"") + (compressed ? " compression=\"zlib\"" : "") + ">" +
           engine::Base64::encode(bytes) + "</data>";
}

std::string levelXml() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) +
        "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
        "<tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"32\" tileheight=\"32\" columns=\"8\">"
        "<image source=\"terrain.png\" width=\"256\" height=\"160\"/></tileset>\n";
    for (int layer = 0; layer < kLayers; ++layer) {
        xml += "<layer name=\"layer" + std::to_string(layer) + "\" width=\"" + std::to_string(kColumns) +
               "\" height=\"" + std::to_string(kRows) + "\">";
        // Layers 0 and 1 are CSV, 2 and 3 plain base64, 4 and 5 compressed.
        xml += layer < 2 ? csvData(layer) : base64Data(layer, layer >= 4);
        xml += "</layer>\n";
    }
    xml += "<objectgroup name=\"objects\">\n";
    for (int i = 0; i < kObjects; ++i) {
        // Object 17 lands at x = 680 and y = 17 % 16 * 32 = 32, so positions stay inside the map.
        xml += "<object id=\"" + std::to_string(i + 1) + "\" name=\"o" + std::to_string(i) + "\" type=\"enemy\" x=\"" +
               std::to_string(i * 40 % (kColumns * kTile)) + "\" y=\"" + std::to_string(i % kRows * kTile) +
               "\" width=\"32\" height=\"32\"><properties><property name=\"hp\" value=\"3\"/></properties>";
        if (i % 10 == 0) {
            xml += "<polyline points=\"0,0 32,-16 64,0\"/>";
        }
        xml += "</object>\n";
    }
    return xml + "</objectgroup>\n</map>\n";
}

void BM_TileMapLoad(benchmark::State& state) {
    engine::FileUtils::getInstance()->addMemoryFile(kMapPath, levelXml());
    for (auto _ : state) {
        engine::TileMap* map = engine::TileMap::create(kMapPath);
        benchmark::DoNotOptimize(map);
        // Cleared inside the timed loop, so autoreleased objects do not pile up over iterations
        // and their release counts in the time.
        engine::AutoreleasePool::getInstance()->clear();
    }
    bench::resetEngine();
}
BENCHMARK(BM_TileMapLoad)->Unit(benchmark::kMillisecond);

}  // namespace
