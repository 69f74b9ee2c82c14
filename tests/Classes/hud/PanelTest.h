/*
 * Builds on DatabaseTest to give the panel tests a stored profile, a map in memory and the
 * pictures and texts the panels use. SetUp prepares these but runs no scene; a test calls runLevel
 * for that, and the helpers working on the running scene need one. Other helpers press menu items,
 * count profile uploads in the transport's log, or read the stored rows back into the profile to
 * check what was saved.
 */
#pragma once

#include <string>
#include <vector>

#include "../data/DatabaseTest.h"
#include "audio/AudioEngine.h"
#include "base/Value.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "data/SynchroizeData.h"
#include "hud/WaitLayer.h"
#include "nodes/Label.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "testing/PlistBuilder.h"
#include "testing/RegisterResources.h"
#include "testing/SkeletonBuilder.h"
#include "testing/TmxBuilder.h"
#include "testing/TouchInjector.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

// A player's profile in the real databases, a plain level of map 1 ready to run with its map
// layer (tag 2) and HUD (tag 6), pictures of our own sizes for every frame the panels show,
// and the numbered texts they toast.
class PanelTest : public DatabaseTest {
protected:
    static constexpr int kWaitTag = 1000;
    static constexpr const char* kActivityClass = "com/Tovrin/Quellmoor/MainCppActivity";
    static constexpr const char* kRequestVideo = "requestVideoStatic";
    static constexpr const char* kToday = "2026-03-14";
    static constexpr const char* kYesterday = "2026-03-13";

    void SetUp() override {
        DatabaseTest::SetUp();
        // These two singletons are dropped on both sides of a test, so neither synchronisation
        // state nor cached skeletons pass from one test to the next.
        SynchroizeData::destroyInstance();
        SpineCache::destroyInstance();
        writeHeroSkeleton();
        registerPictures();
        writeTexts();
        createProfile();
        // The databases stay closed between uses; the reload helpers open them for their own reads
        // and close them again.
        closeBoth();
        // Must match the name of the tile layer in writeLevel, and follows createProfile so that
        // loading the profile cannot replace it.
        user()->setPlayFloor("floor");
        user()->setPlayCatType(1);
        user()->setPlayLightType(1);
        user()->setPlayMapId(1);
        user()->setPlayLevelId(1);
        user()->ownedTips.push_back(1);
        user()->setPlayDate(Global::getCurrentDate());
        // Puts the map of level 1-1 in place even for a test that creates its scene without
        // runLevel.
        writeLevel(1, 1);
    }

    void TearDown() override {
        DatabaseTest::TearDown();
        SynchroizeData::destroyInstance();
        SpineCache::destroyInstance();
    }

    // Used both for writing the texts and for the expected values, so a shown string identifies
    // the id it came from.
    static std::string text(int id) { return "text " + std::to_string(id); }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // The level scene of (map, level), run.
    GameScene* runLevel(int mapId = 1, int levelId = 1) {
        // The map has to exist under its path before the scene is created. When creation fails,
        // null is returned and the scene that was running stays.
        writeLevel(mapId, levelId);
        GameScene* level = GameScene::create(mapId, levelId);
        if (level) {
            runScene(level);
        }
        return level;
    }

    static engine::Node* levelPart(int tag) { return running()->getChildByTag(tag); }

    // Tests the type as well as the tag, because notices also use tag 1000.
    static bool waitPanelShown() { return dynamic_cast<WaitLayer*>(running()->getChildByTag(kWaitTag)) != nullptr; }

    // The texts of the toasts on the running scene, in the order they came.
    static std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        for (engine::Node* child : running()->getChildren()) {
            // A toast is a child tagged 789 with its label inside under tag 555. Children with
            // another tag, or without such a label, are passed over.
            auto* label = child->getTag() == 789 ? dynamic_cast<engine::Label*>(child->getChildByTag(555)) : nullptr;
            if (label) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }

    static bool toastShown(int textId) {
        for (const std::string& shown : toasts()) {
            if (shown == text(textId)) {
                return true;
            }
        }
        return false;
    }

    // Presses the menu item as a finger lifted on it would.
    static void press(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        item->selected();
        item->unselected();
        item->activate();
    }

    // Gives null for a missing menu, an index past the last child or a child that is not a menu
    // item, so callers can check one result.
    static engine::MenuItem* itemOf(engine::Node* menu, size_t index) {
        return menu && index < menu->getChildrenCount() ? dynamic_cast<engine::MenuItem*>(menu->getChildren().at(index))
                                                        : nullptr;
    }

    // The method of the profile upload in a request sent since the transport's log began.
    size_t uploads() {
        size_t count = 0;
        for (const auto& request : httpTransport().requests()) {
            // find gives npos when the text is absent, so requests for other methods add 0.
            count += request.body.find("method=addUser") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The walkthrough row as stored, read back into the profile.
    void reloadStrategyRow() {
        db()->openStrategySqlite();
        db()->initUserInfoFromStrategyDB();
        db()->closeStrategySqlite();
    }

    // Reads both databases, where reloadStrategyRow reads the walkthrough one alone. Use it to
    // compare what was stored with what the profile held in memory.
    void reloadProfile() {
        openBoth();
        db()->initUserInfoFromDB();
        db()->initUserInfoFromStrategyDB();
        closeBoth();
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

private:
    static void writeHeroSkeleton() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 140, 240);
        for (const char* name :
             {"stand", "walk_new", "run", "runcry", "runfire", "cry", "jump", "walk_hand", "fire1_new", "fire2_new"}) {
            // Equal angles at 0 and 0.5 s give each animation a length of half a second with no
            // visible turn.
            skeleton.animation(name).rotate("root", 0, 0).rotate("root", 0.5f, 0);
        }
        skeleton.writeToMemory("player/cat01/cat01.json");
        skeleton.atlas().writeToMemory("player/cat01/cat01.atlas");
    }

    // Writes a map of 40 by 16 tiles of 100 px, so 4000 by 1600. The last two rows are ground, 200
    // px thick. The birth point's y of 1399 counts from the top, which is 1600 - 1399 = 201 from
    // the bottom, one pixel above the ground.
    static void writeLevel(int mapId, int levelId) {
        constexpr int kColumns = 40;
        constexpr int kRows = 16;
        engine::testing::TmxBuilder builder(kColumns, kRows, 100, 100);
        builder.tileSet("tiles", 1, "tiles.png", engine::Size(1000, 100));
        engine::testing::TmxBuilder::Rows rows(kRows, std::vector<uint32_t>(kColumns, 0));
        rows[kRows - 1].assign(kColumns, 1);
        rows[kRows - 2].assign(kColumns, 1);
        // The path comes from GameScene itself, so the map lies under the same name the scene uses
        // for this pair of numbers.
        builder.layer("floor", rows)
            .objectGroup("objects")
            .object({{"name", "birthPoint"}, {"x", "400"}, {"y", "1399"}})
            .writeToMemory(GameScene::tileMapPath(mapId, levelId));
    }

    static void registerPictures() {
        using engine::Size;
        const struct {
            const char* frame;
            Size size;
        } kFrames[] = {
            {"u0200.png", Size(32, 32)},
            {"u0005.png", Size(260, 270)},
            {"u0205.png", Size(80, 80)},
            {"u0004.png", Size(120, 120)},
            {"u0111.png", Size(200, 200)},
            {"u0101.png", Size(200, 200)},
            {"u0141.png", Size(200, 200)},
            {"u0151.png", Size(110, 110)},
            {"video.png", Size(200, 160)},
            {"doublereward.png", Size(160, 50)},
            {"u1011.png", Size(120, 200)},
            {"u3047.png", Size(96, 40)},
            {"u3024_1465x974.png", Size(1465, 974)},
            {"bar01.png", Size(20, 100)},
            {"u0002.png", Size(400, 120)},
            {"u3030.png", Size(500, 500)},
            {"catdesc.png", Size(400, 100)},
            {"u0103.png", Size(200, 200)},
            {"shopbtn.png", Size(240, 120)},
            {"u0052.png", Size(80, 80)},
            {"u0053.png", Size(80, 80)},
            {"lifebg.png", Size(64, 64)},
            {"guide01.png", Size(400, 100)},
            {"u3026.png", Size(300, 300)},
            {"problem01.png", Size(300, 80)},
            {"problem02.png", Size(300, 80)},
            {"problem03.png", Size(300, 80)},
            {"freesee.png", Size(120, 60)},
            {"buygiftbtn01.png", Size(240, 120)},
            {"tendiamond.png", Size(120, 60)},
            {"replay.png", Size(120, 60)},
            {"missionpg.png", Size(120, 16)},
            {"u0206.png", Size(100, 20)},
            {"u0207.png", Size(100, 20)},
        };
        // These are registered as sprite frames, by frame name; the boards and book pages after
        // them are registered as whole images, by path.
        for (const auto& frame : kFrames) {
            engine::testing::registerSpriteFrame(frame.frame, frame.size);
        }
        for (const char* board : {"ui/u1006.png", "ui/u1007.png", "ui/u1008.png", "ui/u1009.png"}) {
            engine::testing::registerImage(board, Size(1500, 1100));
        }
        engine::testing::registerImage("magicBook/u1001.png", Size(800, 1200));
        for (const char* page : {"magicBook/u1031.png", "magicBook/u1032.png", "magicBook/u1012.png"}) {
            engine::testing::registerImage(page, Size(600, 900));
        }
    }

    static void writeTexts() {
        engine::ValueVector entries;
        // An id missing here has no text. LightTipLayerTest relies on that for tip 7, so adding 7
        // would change its expected labels.
        for (int id : {1, 3, 5, 60, 66, 81, 82, 86, 87, 88, kNotSavedTextId}) {
            entries.push_back(
                engine::Value(engine::ValueMap{{"id", engine::Value(id)}, {"content", engine::Value(text(id))}}));
        }
        // The entries form a list of maps, each with an id and its content, so a text is found by
        // its id field and not by its place in the list.
        engine::testing::PlistBuilder(entries).addTo("tips.xml");
    }
};
