/*
 * Checks a level's music box and music plate on maps built in memory. A start helper writes the
 * map, runs the level and looks up its nodes; a test then moves the hero or calls a node, and
 * reads back the volume, play counts or typed order. Box tests use the frame loop, while plate
 * tests call the plate themselves. The background volume lives in the one AudioEngine, so it
 * outlasts a level.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "MechanismTest.h"
#include "audio/AudioEngine.h"
#include "mechanisms/ButtonMusic.h"
#include "mechanisms/MusicBox.h"
#include "testing/AudioCalls.h"
#include "testing/ParticlePlistBuilder.h"

using engine::AudioEngine;
using engine::testing::playCount;
using engine::testing::TmxBuilder;

namespace {

const float kBoxX = 3000;
// A plate at (5000, 200): its base reaches up to y 240 and its plate rests above, to 280.
const float kPlateX = 5000;
const float kRestTop = 280;
const float kBaseTop = 240;

float musicVolume() { return AudioEngine::getInstance()->getBackgroundMusicVolume(); }

}  // namespace

// The music box of a risk-mode level at (3000, 200), and on (7, 3) a music plate.
class MusicBoxTest : public MechanismTest {
protected:
    void SetUp() override {
        MechanismTest::SetUp();
        engine::testing::registerSpriteFrame("m0040.png", engine::Size(200, 160));
        engine::testing::ParticlePlistBuilder().addTo("Effect/023.plist");
        engine::testing::registerImage("Effect/note.png", engine::Size(60, 80));
        engine::testing::registerSpriteFrame("u0060.png", engine::Size(90, 90));
        user()->ownedTips.push_back(22);
    }

    // Returns null when the level did not start or holds no box, so callers assert the result
    // first.
    MusicBox* startWithBox(int mapId, int levelId = 1) {
        startLevelOf(mapId, levelId, [](TmxBuilder& builder) {
            builder.objectGroup("items");
            addObject(builder, "box", "musicBox", kBoxX, 200, {{"musicPath", "tune.mp3"}});
        });
        box = level ? childOf<MusicBox>() : nullptr;
        // Set last, so that fades start from full volume whatever an earlier test or the level's
        // start left.
        AudioEngine::getInstance()->setBackgroundMusicVolume(1);
        return box;
    }

    ButtonMusic* startWithPlate() {
        startLevelOf(7, 3, [](TmxBuilder& builder) {
            builder.objectGroup("items");
            addObject(builder, "box", "musicBox", kBoxX, 200, {{"musicPath", "tune.mp3"}});
            builder.objectGroup("buttonMusic");
            // This object's name is the target and the plate's name the symbol it reports: a press
            // of plate 2 types 2 towards 12.
            addObject(builder, "12", "order", 0, 0);
            addObject(builder, "2", "button", kPlateX, 200, {{"musicPath", "plate2.mp3"}});
        });
        box = level ? childOf<MusicBox>() : nullptr;
        ButtonMusic* plate = level ? childOf<ButtonMusic>() : nullptr;
        if (plate) {
            // The tests feed the plate one hero height per call of update(), so the scene must not
            // add updates of its own.
            plate->unscheduleUpdate();
        }
        return plate;
    }

    void startLevelOf(int mapId, int levelId, const std::function<void(TmxBuilder&)>& groups) {
        TmxBuilder builder = mapWithLayers(kColumns);
        builder.objectGroup("objects").object(birthPoint());
        groups(builder);
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(levelId);
        builder.writeToMemory(GameScene::tileMapPath(mapId, levelId));
        level = mapLayerOf(runLevel(mapId, levelId));
        hero = level ? level->getCat() : nullptr;
    }

    void heroAt(float x) {
        hero->setPosition(x, kStandY);
        // The box sees the new position in this frame, which already counts as the first step of a
        // fade.
        stepFrames(1);
    }

    MusicBox* box = nullptr;
};

TEST_F(MusicBoxTest, ATapPlaysTheTuneOnceAndLocksTapsForTheTunesTime) {
    struct Case {
        int mapId, levelId;
        float seconds;
    };
    // The lock is probed 0.1 s before and 0.1 s after its end: on 9-4 the box is still playing at
    // 6.1 s and free at 6.3 s.
    const Case cases[] = {{9, 4, 6.2f}, {9, 1, 5.2f}, {1, 1, 4.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId * 10 + c.levelId);
        ASSERT_NE(startWithBox(c.mapId, c.levelId), nullptr);
        const int before = playCount("tune.mp3");
        box->playMusic();
        box->playMusic();
        EXPECT_EQ(playCount("tune.mp3"), before + 1);
        EXPECT_NE(box->getChildByTag(1), nullptr);
        stepSeconds(c.seconds - 0.1f);
        EXPECT_TRUE(box->isPlayMusic());
        stepSeconds(0.2f);
        EXPECT_FALSE(box->isPlayMusic());
        EXPECT_EQ(box->getChildByTag(1), nullptr);
    }
}

TEST_F(MusicBoxTest, APassedBoxIgnoresTaps) {
    ASSERT_NE(startWithBox(1), nullptr);
    box->setPass(true);
    box->playMusic();
    EXPECT_EQ(playCount("tune.mp3"), 0);
    EXPECT_FALSE(box->isPlayMusic());
}

TEST_F(MusicBoxTest, TheMusicFadesNearTheBoxAndComesBackFarPastIt) {
    ASSERT_NE(startWithBox(1), nullptr);
    // 399 px is just inside the limit of 400. One frame takes 0.1 off the volume, and the 9 below
    // take the other 0.9.
    heroAt(kBoxX - 399);
    EXPECT_NEAR(musicVolume(), 0.9f, 1e-4);
    stepFrames(9);
    EXPECT_FLOAT_EQ(musicVolume(), 0);
    // Neither walking back to 2000 px before the box nor standing 2900 px past it brings the music
    // back; that takes more than 2900.
    for (float x : {kBoxX - 2000, kBoxX, kBoxX + 2900}) {
        heroAt(x);
        stepFrames(5);
        EXPECT_FLOAT_EQ(musicVolume(), 0) << x;
    }
    heroAt(kBoxX + 2901);
    stepFrames(9);
    EXPECT_FLOAT_EQ(musicVolume(), 1);
}

TEST_F(MusicBoxTest, TheMusicStaysAsItIsFartherThan400PxBeforeTheBox) {
    ASSERT_NE(startWithBox(1), nullptr);
    AudioEngine::getInstance()->setBackgroundMusicVolume(0.5f);
    heroAt(kBoxX - 400);
    stepFrames(5);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
}

TEST_F(MusicBoxTest, SolvedWhileSilentTheMusicReturnsInTenFramesAndTheBoxStops) {
    ASSERT_NE(startWithBox(1), nullptr);
    heroAt(kBoxX - 100);
    stepFrames(12);
    ASSERT_FLOAT_EQ(musicVolume(), 0);
    box->setPass(true);
    stepFrames(10);
    EXPECT_FLOAT_EQ(musicVolume(), 1);
    stepFrames(1);
    // The box has let go of the volume by now, so a value set by hand has to stay.
    AudioEngine::getInstance()->setBackgroundMusicVolume(0.5f);
    stepFrames(3);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
}

TEST_F(MusicBoxTest, APlateSinksUnderTheHeroAndSoundsAndReportsOncePerDescent) {
    ButtonMusic* plate = startWithPlate();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getBoundingBox(), engine::Rect(kPlateX - 60, 200, 120, 40));
    auto feetAt = [&](float y) {
        hero->setPosition(kPlateX, y);
        plate->update(0);
    };
    feetAt(kRestTop - 1);
    // Reaching 240 is not yet a press: that takes a second update there, and a third adds neither
    // sound nor symbol.
    feetAt(kBaseTop);
    EXPECT_FALSE(plate->isStepOn());
    feetAt(kBaseTop);
    EXPECT_TRUE(plate->isStepOn());
    // In the plate's own coordinates its top is at 240 - 200 = 40 when pressed and at 280 - 200 =
    // 80 at rest, so its y goes from 60 to 20.
    EXPECT_NEAR(plate->getPlateSp()->getPositionY() + 20, kBaseTop - 200, 1e-3);
    feetAt(kBaseTop);
    EXPECT_EQ(playCount("plate2.mp3"), 1);
    EXPECT_EQ(level->typedButtonOrder, "2");
    ASSERT_NE(hero->getChildByTag(3), nullptr);

    feetAt(kRestTop + 300);
    EXPECT_FALSE(plate->isStepOn());
    EXPECT_NEAR(plate->getPlateSp()->getPositionY() + 20, kRestTop - 200, 1e-3);
    for (int i = 0; i < 3; ++i) {
        feetAt(kBaseTop);
    }
    EXPECT_EQ(playCount("plate2.mp3"), 2);
    // Target 12: the second 2 matches the target's second symbol and extends the attempt.
    EXPECT_EQ(level->typedButtonOrder, "22");
}

TEST_F(MusicBoxTest, APlatePressedAfterThePassClicksAndReportsNothing) {
    ButtonMusic* plate = startWithPlate();
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(box, nullptr);
    box->setPass(true);
    // Pressed without the hero's descent; after the pass the click replaces the plate's own sound.
    plate->setStepOn(true);
    EXPECT_EQ(playCount("plate2.mp3"), 0);
    EXPECT_EQ(playCount("sound/s074.mp3"), 1);
    EXPECT_EQ(level->typedButtonOrder, "");
    EXPECT_EQ(hero->getChildByTag(3), nullptr);
}
