/*
 * Prepares tests of the server client, so that each starts with a new SynchroizeData, no server
 * settings in the environment and the picture and texts of the no-network toast. A test usually
 * runs a scene with a wait panel, sends a request through sync() and answers it. It then looks for
 * the toast and the panel on the running scene, and for video requests on the bridge. sampleRecord
 * gives a filled-in save to send and read back.
 */
#pragma once

#include <cstdlib>
#include <string>

#include "DatabaseTest.h"
#include "base/Value.h"
#include "data/SynchroizeData.h"
#include "hud/WaitLayer.h"
#include "nodes/Label.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "testing/PlistBuilder.h"
#include "testing/RegisterResources.h"

// A level scene without its level: all that the server's replies look at is its type and
// the panels on it.
class BareGameScene : public GameScene {
public:
    static BareGameScene* create() {
        auto* scene = new BareGameScene();
        // Naming the base class skips any init of GameScene itself, so no level is built. The
        // scene is autoreleased, so a test has to run or retain it to keep it.
        scene->Scene::init();
        scene->autorelease();
        return scene;
    }
};

// A fresh server client besides the fresh engine, profile and database, with the toast
// picture and the no-network text of "tips.xml" in place.
class SyncTest : public DatabaseTest {
protected:
    static constexpr const char* kActivityClass = "com/Tovrin/Quellmoor/MainCppActivity";
    static constexpr const char* kRequestVideo = "requestVideoStatic";
    static constexpr const char* kNoNetworkText = "网络不给力";
    static constexpr int kWaitTag = 1000;

    void SetUp() override {
        DatabaseTest::SetUp();
        // A client left by an earlier test must not carry its state over; the next sync() gets a
        // new one.
        SynchroizeData::destroyInstance();
        // Settings from the shell or from an earlier test would change the address that the
        // requests go to.
        unsetenv("LUMIVAR_SERVER_HOST");
        unsetenv("LUMIVAR_SERVER_PORT");
        engine::testing::registerSpriteFrame("u3047.png", engine::Size(40, 40));
        // The entry with id 87 is there to be passed over: a lookup that took the wrong entry
        // would show "other" and fail toastShown.
        engine::testing::PlistBuilder(
            engine::ValueVector{
                engine::Value(engine::ValueMap{{"id", engine::Value(87)}, {"content", engine::Value("other")}}),
                engine::Value(engine::ValueMap{{"id", engine::Value(88)}, {"content", engine::Value(kNoNetworkText)}})})
            .addTo("tips.xml");
        bridge().addStaticVoidMethod(kActivityClass, kRequestVideo, "()V");
    }

    void TearDown() override {
        DatabaseTest::TearDown();
        SynchroizeData::destroyInstance();
        unsetenv("LUMIVAR_SERVER_HOST");
        unsetenv("LUMIVAR_SERVER_PORT");
    }

    SynchroizeData* sync() { return SynchroizeData::getInstance(); }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // Runs the scene with a wait panel on it, as the video buttons leave it.
    template <class T>
    T* runWithWaitPanel(T* scene) {
        runScene(scene);
        // The same number serves as drawing order, which puts the panel above lower children, and
        // as the tag that waitPanelShown looks up.
        scene->addChild(WaitLayer::create(), kWaitTag, kWaitTag);
        return scene;
    }

    // A missing child gives a null pointer, which the cast passes on, so no panel and a node of
    // another type both read as not shown. A scene must be running.
    static bool waitPanelShown() { return dynamic_cast<WaitLayer*>(running()->getChildByTag(kWaitTag)) != nullptr; }

    static bool toastShown(const std::string& text) {
        for (engine::Node* child : running()->getChildren()) {
            // A toast is a child tagged 789 whose label is tagged 555. The cast is reached only
            // for such a child, and a toast without its label is passed over.
            auto* label = child->getTag() == 789 ? dynamic_cast<engine::Label*>(child->getChildByTag(555)) : nullptr;
            if (label != nullptr && label->getString() == text) {
                return true;
            }
        }
        return false;
    }

    size_t videoRequests() { return bridge().callCount(kRequestVideo); }

    // A save with a distinct value in every field.
    static MySqlite::UserData sampleRecord(const std::string& uid, const std::string& name, int score) {
        MySqlite::UserData record;
        record.id = 1;
        record.uid = uid;
        record.name = name;
        record.email = " ";
        record.upass = " ";
        record.score = score;
        record.schedule = ",1000,00000,000000,0000,000000,00000,00000,000000,00000,00000000,";
        record.goldNum = 250;
        record.diamondNum = 12;
        record.ballNum = 7;
        record.cardNum = 3;
        record.haveAD = 1;
        record.catType = 2;
        record.propsIds = {1, 11, 103, 121};
        record.gate.uid = uid;
        record.ball.uid = uid;
        // The values follow the level index, so a shifted table shows: the first level gets 100
        // and 0, the last of the 54 gets 153 and 53 % 4 = 1.
        for (int i = 0; i < MySqlite::kLevelCount; ++i) {
            record.gate.values[static_cast<size_t>(i)] = 100 + i;
            record.ball.values[static_cast<size_t>(i)] = i % 4;
        }
        record.strategyInfo = "0100/00000/000000/0000/000000/00000/00000/000000/00000/00000000";
        record.buyStrategyTimes = 1;
        record.lastBuyStrategyTime = "2026-03-14";
        record.watchAdsTimes = 2;
        record.lastWatchAdsTime = "2026-03-14 09:26:53";
        record.winRewardTimes = 3;
        record.lastWinRewardTime = "2026-03-13";
        return record;
    }
};
