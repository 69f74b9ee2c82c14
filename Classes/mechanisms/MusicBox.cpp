/*
 * Fades the background music as the hero nears the box and plays the box's tune on request. Update
 * works on the volume every frame, while playMusic starts the tune and schedules recoverVolume for
 * its end. The playing flag links those two and keeps tunes from overlapping. Once pass is set,
 * update brings the volume back to full and then stops itself, and playMusic does nothing.
 */
#include "mechanisms/MusicBox.h"

#include <cmath>

#include "audio/AudioEngine.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "nodes/ParticleSystem.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kBoxFrame = "m0040.png";
const char* const kNotesPlist = "Effect/023.plist";
const int kNotesTag = 1;
const Vec2 kNotesPosition(151, 68);
const int kTuneTip = 22;

const float kTuneSeconds = 4.2f;
// Map 9 has longer tunes on some levels.
const int kLongTuneMap = 9;
struct LevelTune {
    int level;
    float seconds;
};
// A level that is not listed falls back to the usual length: on map 9, level 4 gives 6.2 and level
// 2 gives 4.2.
const LevelTune kLongTunes[] = {{1, 5.2f}, {3, 4.2f}, {4, 6.2f}};

const float kFadeReach = 400;
const float kReturnDistance = 2900;
const float kVolumeStep = 0.1f;

// Whole tenths, so that ten steps go from silence to full without a float left over.
float volumeStepped(float volume, float step) { return std::round((volume + step) * 10) / 10; }

}  // namespace

MusicBox* MusicBox::create(const std::string& musicPath) {
    auto* box = new MusicBox();
    if (box->init(musicPath)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool MusicBox::init(const std::string& path) {
    if (!initWithSpriteFrameName(kBoxFrame)) {
        return false;
    }
    musicPath = path;
    scheduleUpdate();
    return true;
}

void MusicBox::update(float) {
    AudioEngine* audio = AudioEngine::getInstance();
    const float volume = audio->getBackgroundMusicVolume();
    if (pass) {
        if (volume < 1) {
            audio->setBackgroundMusicVolume(volumeStepped(volume, kVolumeStep));
        } else {
            unscheduleUpdate();
        }
        return;
    }
    auto* level = MapLayer::ofMap(getParent());
    Cat* hero = level ? level->getCat() : nullptr;
    if (!hero) {
        return;
    }
    // Positive while the hero is still left of the box. He hears the fade from less than 400
    // before it, and the music returns once he is more than 2900 past it; in between the volume is
    // left alone.
    const float ahead = getPositionX() - hero->getPositionX();
    if (ahead > 0 && ahead < kFadeReach && volume > 0) {
        audio->setBackgroundMusicVolume(volumeStepped(volume, -kVolumeStep));
    } else if (ahead <= 0 && -ahead > kReturnDistance && volume < 1) {
        audio->setBackgroundMusicVolume(volumeStepped(volume, kVolumeStep));
    }
}

void MusicBox::playMusic() {
    // A second call during a tune would start it again over the first and schedule another end.
    if (pass || playing) {
        return;
    }
    AudioEngine::getInstance()->playEffect(musicPath, false, 1, 0, 1);
    scheduleOnce(&MusicBox::recoverVolume, tuneSeconds());
    playing = true;
    // If the particle file cannot be loaded, the tune plays without notes.
    if (ParticleSystem* notes = ParticleSystem::create(kNotesPlist)) {
        notes->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        notes->setPosition(kNotesPosition);
        notes->setPositionType(ParticleSystem::PositionType::GROUPED);
        addChild(notes, 0, kNotesTag);
    }
}

// Ends the tune by removing the notes and allowing the next one. It does not touch the volume,
// which update raises again.
void MusicBox::recoverVolume(float) {
    removeChildByTag(kNotesTag);
    playing = false;
    // The tip is added at the end of a tune, and just for a player who does not own it yet.
    if (UserInfo::getInstance()->isTipOwn(kTuneTip)) {
        return;
    }
    auto* mapLayer = MapLayer::ofMap(getParent());
    Cat* cat = mapLayer ? mapLayer->getCat() : nullptr;
    if (cat && cat->light) {
        cat->light->addTip(kTuneTip);
    }
}

float MusicBox::tuneSeconds() const {
    UserInfo* user = UserInfo::getInstance();
    if (user->getPlayMapId() != kLongTuneMap) {
        return kTuneSeconds;
    }
    for (const LevelTune& tune : kLongTunes) {
        if (tune.level == user->getPlayLevelId()) {
            return tune.seconds;
        }
    }
    return kTuneSeconds;
}
