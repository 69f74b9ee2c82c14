#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

class MapLayer;

namespace bench {

// A long level of map 1 built from memory files in a folder of its own: 420 columns of 100 px
// tiles, three backdrop layers, an empty trap layer, a floor layer and 200 static floor bodies
// along the ground, with the hero standing near its left end. The ground is one run, or, with
// ledges, the hero's own stretch followed by ledges of that many columns, each after a gap.
class BenchLevel {
public:
    struct Shape {
        int ledgeColumns = 0;
    };

    BenchLevel() = default;
    BenchLevel(const BenchLevel&) = delete;
    BenchLevel& operator=(const BenchLevel&) = delete;
    ~BenchLevel();

    // Null when the level could not be built; otherwise it has run its first frame.
    MapLayer* build(const Shape& shape);
    static void stepFrames(int count);

    static constexpr float kFrame = 1.0f / 60;
    static constexpr int kTile = 100;
    static constexpr int kColumns = 420;
    // Where the ground's top is in the map.
    static constexpr float kGroundTop = 2 * kTile;
    // The hero's stretch of ground before the first ledge's gap.
    static constexpr int kHeroColumns = 30;

private:
    std::string _folder;
};

// A fixture timing frames of a BenchLevel: its set-up calls buildLevel, and _level stays null
// when the level could not be built.
class LevelFixture : public benchmark::Fixture {
public:
    void TearDown(const benchmark::State&) override {
        _level = nullptr;
        _built.reset();
    }

protected:
    MapLayer* buildLevel(const BenchLevel::Shape& shape) {
        _built = std::make_unique<BenchLevel>();
        _level = _built->build(shape);
        return _level;
    }

    MapLayer* _level = nullptr;

private:
    std::unique_ptr<BenchLevel> _built;
};

}  // namespace bench
