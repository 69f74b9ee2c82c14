/*
 * Gives a level its look and its music, chosen from tables by map and level. During init the
 * backdrop rows are enlarged, the tile layers get their draw order and some levels gain ambient
 * particles. The music follows the layer's time on stage instead: entering starts the level's
 * track and leaving stops it, both through resetAudio.
 */
#include "stage/MapLayer.h"

#include <cstdio>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "nodes/ParticleSystem.h"
#include "stage/LevelWorld.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const char* const kFloorLayer = "floor";
const char* const kFloor1Layer = "floor1";
const int kFloorLayerZOrder = 8;

struct LayerOrder {
    const char* layer;
    int zOrder;
};

const LayerOrder kTrapOrder[] = {{kTrapLayer, 5}};

// Higher numbers draw in front, so bg5 at -5 lies farthest back.
const LayerOrder kCemeteryOrder[] = {
    {kTrapLayer, 5}, {"bgadd1", 3},  {"bg1", 2},     {"bg2", 1},  {"bg3", -1},
    {"bg4", -2},     {"bgadd4", -3}, {"bgadd5", -4}, {"bg5", -5},
};

const LayerOrder kCastleOrder[] = {{"bg1", 3}, {"bg2", 1}};

// Levels whose castle foreground stands in front of the hero's walk.
const LayerOrder kCastleForeground = {"bgadd1", 7};

const int kCastleForegroundLevels[][2] = {{4, 4}, {7, 3}, {10, 7}};

// Backdrop rows drawn twice as large; rows count from the bottom of the map.
struct EnlargedRows {
    // Slots left out of a table row hold 0 or null. Null layer names are skipped, and 0 matches no
    // map, as maps count from 1.
    int maps[3];
    const char* layers[4];
    int row;
};

const float kEnlargedRowScale = 2;

const EnlargedRows kEnlargedRows[] = {
    {{1}, {"bg3", "bg4"}, 2},
    {{5, 9}, {"bg3", "bg4"}, 4},
    {{2, 6}, {"bg3", "bg4", "bg5"}, 4},
    {{3, 8}, {"bg4", "bgadd4", "bgadd5", "bg5"}, 4},
};

const char* const kAmbientParticles = "Effect/010.plist";
const float kAmbientParticlesY = 400;
const int kAmbientZOrder = 4;
const char* const kMusicFormat = "bgm/bgm%d.mp3";

// One row per map and one column per level, both counted from 1. Level 7-5 reads row 6, column 4,
// which is 6, and plays bgm/bgm6.mp3. Columns left out are 0 and start no track.
const int kLevelMusic[10][8] = {
    {1, 1, 4, 4},    {1, 2, 1, 2, 2}, {3, 3, 4, 3, 4, 5}, {2, 3, 5, 6},    {1, 1, 2, 2, 5, 5},
    {1, 2, 1, 2, 3}, {4, 4, 2, 2, 6}, {3, 3, 4, 3, 4, 5}, {5, 4, 4, 5, 5}, {1, 2, 3, 1, 2, 3, 6, 6},
};

const float kFullVolume = 1.0f;

}  // namespace

void MapLayer::scaleBackdropRows() {
    for (const EnlargedRows& rows : kEnlargedRows) {
        for (int map : rows.maps) {
            if (map != mapId) {
                continue;
            }
            for (const char* layer : rows.layers) {
                if (layer) {
                    // The loop variable map hides the member of the same name, hence the explicit
                    // this.
                    Global::scale(this->map, layer, kEnlargedRowScale, rows.row);
                }
            }
        }
    }
}

// A listed layer that the map lacks is logged, but the two floor layers are optional and skipped
// silently. Layers without an entry for the level's world keep the order they already have.
void MapLayer::setMapZorder() {
    auto order = [this](const LayerOrder& entry) {
        if (TileLayer* layer = map->getLayer(entry.layer)) {
            layer->setLocalZOrder(entry.zOrder);
        } else {
            log("MapLayer: level %d-%d has no tile layer %s", mapId, levelId, entry.layer);
        }
    };
    for (const char* floor : {kFloorLayer, kFloor1Layer}) {
        if (TileLayer* layer = map->getLayer(floor)) {
            layer->setLocalZOrder(kFloorLayerZOrder);
        }
    }
    switch (LevelWorld::of(mapId)) {
        case LevelWorld::FOREST:
        case LevelWorld::ROCK:
            for (const LayerOrder& entry : kTrapOrder) {
                order(entry);
            }
            break;
        case LevelWorld::CEMETERY:
            for (const LayerOrder& entry : kCemeteryOrder) {
                order(entry);
            }
            break;
        case LevelWorld::CASTLE:
            for (const auto& level : kCastleForegroundLevels) {
                if (level[0] == mapId && level[1] == levelId) {
                    order(kCastleForeground);
                }
            }
            for (const LayerOrder& entry : kCastleOrder) {
                order(entry);
            }
            break;
    }
}

void MapLayer::onEnter() {
    Layer::onEnter();
    resetAudio(true);
}

// The music box may have lowered the music; the next screen gets it at full volume.
void MapLayer::onExit() {
    Layer::onExit();
    resetAudio(false);
}

// Touches only the channels the player has switched on. The running track is stopped before the
// volume is raised, so the old music does not swell up; with false, no new track follows.
void MapLayer::resetAudio(bool playsLevelMusic) {
    UserInfo* user = UserInfo::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    if (user->isPlayBgMusic()) {
        if (audio->isBackgroundMusicPlaying()) {
            audio->stopBackgroundMusic(false);
        }
        audio->setBackgroundMusicVolume(kFullVolume);
        if (playsLevelMusic) {
            addBgMuic();
        }
    }
    if (user->isPlayEffectMusic()) {
        audio->setEffectsVolume(kFullVolume);
    }
}

void MapLayer::addBgMuic() {
    AudioEngine* audio = AudioEngine::getInstance();
    // Keeps the table index in range; an unknown level gets no track, but the volume is still set.
    const bool known = mapId >= 1 && mapId <= 10 && levelId >= 1 && levelId <= 8;
    const int music = known ? kLevelMusic[mapId - 1][levelId - 1] : 0;
    if (music > 0) {
        char path[32];
        std::snprintf(path, sizeof path, kMusicFormat, music);
        audio->playBackgroundMusic(path, true);
    }
    audio->setBackgroundMusicVolume(kFullVolume);
}

void MapLayer::addBgEffect() {
    if (!hasAmbientParticles(mapId, levelId)) {
        return;
    }
    ParticleSystem* particles = ParticleSystem::create(kAmbientParticles);
    if (!particles) {
        return;
    }
    map->addChild(particles);
    // The position is relative to the map, so this is the middle of the screen while the map
    // stands at x 0.
    particles->setPosition(windowWidth() / 2, kAmbientParticlesY);
    // Scrolling moves the emitter against the map to hold it on screen, and grouped particles
    // already in flight move along with it.
    particles->setPositionType(ParticleSystem::PositionType::GROUPED);
    particles->setLocalZOrder(kAmbientZOrder);
    // moveParallaxBySpeed finds the particles by this tag.
    particles->setTag(kAmbientTag);
}
