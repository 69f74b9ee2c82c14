/*
 * Drives the application host on a fake clock, so frame times and waits come out exact without
 * real sleeping. RecordingApp writes the calls it receives into the fixture's events, while
 * FrameProbe, a scheduled node in the scene, notes the dt of each frame. The host's clock and wait
 * functions read and change the fixture's now, so a host must not be used after its fixture is
 * gone. Tests run a number of frames and compare these lists with what the host returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppHost.h"
#include "platform/app/Application.h"
#include "platform/app/View.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "testing/EngineTest.h"
#include "testing/StartApp.h"

using engine::AppHost;
using engine::Application;
using engine::Director;

namespace {

constexpr double kInterval = 1.0 / 60;

class RecordingApp : public Application {
public:
    explicit RecordingApp(std::vector<std::string>* events, bool launches = true)
        : _events(events), _launches(launches) {}

    void initContextAttributes() override {
        _events->push_back("initContextAttributes");
        engine::View::setContextAttributes({8, 8, 8, 8, 24, 8});
    }
    bool launch() override {
        _events->push_back("launch");
        return _launches;
    }
    void enterBackground() override {
        _events->push_back("enterBackground");
        Director::getInstance()->stopAnimation();
    }
    void enterForeground() override {
        _events->push_back("enterForeground");
        Director::getInstance()->startAnimation();
    }

private:
    std::vector<std::string>* _events;
    bool _launches;
};

// Records the dt of every frame it is updated in, and can end the director at a given frame.
class FrameProbe : public engine::Node {
public:
    static FrameProbe* create() {
        auto* probe = new FrameProbe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    void update(float dt) override {
        dts.push_back(dt);
        // The work time is added after this frame's dt is noted, so it shows up in the next one:
        // dts[1] holds the work of the first frame.
        if (clock) {
            *clock += workSeconds;
        }
        if (static_cast<int>(dts.size()) == endAtFrame) {
            Director::getInstance()->end();
        }
    }
    std::vector<float> dts;
    // By the time this is compared dts has at least one entry, so -1 never matches and the
    // director is left running.
    int endAtFrame = -1;
    // The host's clock, moved on by the time each frame's work takes.
    double* clock = nullptr;
    double workSeconds = 0;
};

}  // namespace

class AppHostTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        probe = FrameProbe::create();
        scene()->addChild(probe);
        probe->scheduleUpdate();
    }

    // A host whose clock moves only by what it waits, and by what the test adds.
    AppHost makeHost() {
        return AppHost([this] { return now; },
                       [this](double seconds) {
                           // Moving the clock by exactly the requested wait makes the next
                           // measured dt equal to that wait plus any work time.
                           waits.push_back(seconds);
                           now += seconds;
                       });
    }

    std::unique_ptr<RecordingApp> app;
    std::vector<std::string> events;
    FrameProbe* probe = nullptr;
    // Starting away from zero matters for the first frame: a host measuring from zero would report
    // 100 seconds instead of 0.
    double now = 100;
    std::vector<double> waits;
};

TEST_F(AppHostTest, StartRunsTheHookThenContextAttributesThenLaunch) {
    AppHost host = makeHost();
    EXPECT_TRUE(host.start([this] {
        events.push_back("hook");
        app = std::make_unique<RecordingApp>(&events);
    }));
    EXPECT_EQ(events, (std::vector<std::string>{"hook", "initContextAttributes", "launch"}));
    EXPECT_EQ(Application::getInstance(), app.get());
    EXPECT_EQ(engine::View::getContextAttributes().depth, 24);
}

TEST_F(AppHostTest, StartFailsWithoutAnApplicationOrWhenLaunchFails) {
    EXPECT_FALSE(engine::testing::startApp([] {}));
    EXPECT_TRUE(logCapture().contains("app: no application was created by the start hook"));

    // The context attributes are still set before the failing launch, and the empty hook above
    // added no events, so the list holds just these two.
    EXPECT_FALSE(engine::testing::startApp([this] { app = std::make_unique<RecordingApp>(&events, false); }));
    EXPECT_TRUE(logCapture().contains("app: launch failed"));
    EXPECT_EQ(events, (std::vector<std::string>{"initContextAttributes", "launch"}));
}

TEST_F(AppHostTest, ApplicationRegistersItselfWhileAlive) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        RecordingApp first(&events);
        EXPECT_EQ(Application::getInstance(), &first);
        {
            RecordingApp second(&events);
            EXPECT_EQ(Application::getInstance(), &second);
            EXPECT_TRUE(logCapture().contains("app: a second application replaces the first"));
        }
        // The replaced application is not put back: first is still alive here, yet the instance is
        // null.
        EXPECT_EQ(Application::getInstance(), nullptr);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(AppHostTest, LoopStepsWithTheMeasuredTimeAndPausesInTheBackground) {
    // Built directly instead of through start(), so events holds no startup entries and the last
    // check sees only the two switches.
    app = std::make_unique<RecordingApp>(&events);
    AppHost host = makeHost();
    EXPECT_EQ(host.run(3), 3);
    ASSERT_EQ(probe->dts.size(), 3u);
    EXPECT_EQ(probe->dts[0], 0.0f) << "the host's first frame";
    EXPECT_FLOAT_EQ(probe->dts[1], static_cast<float>(kInterval));
    EXPECT_FLOAT_EQ(probe->dts[2], static_cast<float>(kInterval));
    EXPECT_EQ(waits.size(), 3u);

    host.requestBackground();
    // In the background run() returns at once with no frames stepped, instead of looping until it
    // has its five.
    EXPECT_EQ(host.run(5), 0);
    EXPECT_EQ(probe->dts.size(), 3u);
    // These 30 seconds must not reach the nodes: the next dt is 0, not 30.
    now += 30;

    host.requestForeground();
    EXPECT_EQ(host.run(2), 2);
    ASSERT_EQ(probe->dts.size(), 5u);
    EXPECT_EQ(probe->dts[3], 0.0f) << "the first frame after the animation restarts";
    EXPECT_FLOAT_EQ(probe->dts[4], static_cast<float>(kInterval));
    EXPECT_EQ(events, (std::vector<std::string>{"enterBackground", "enterForeground"}));
}

TEST_F(AppHostTest, SlowFramesAreMeasuredAndNotWaitedFor) {
    probe->clock = &now;
    // Longer than the 1/60 s interval (about 0.017), so nothing is left to wait for and the full
    // 0.05 arrives as dt.
    probe->workSeconds = 0.05;
    AppHost host = makeHost();
    EXPECT_EQ(host.run(3), 3);
    ASSERT_EQ(probe->dts.size(), 3u);
    EXPECT_FLOAT_EQ(probe->dts[1], 0.05f);
    EXPECT_FLOAT_EQ(probe->dts[2], 0.05f);
    EXPECT_TRUE(waits.empty());
}

TEST_F(AppHostTest, LoopEndsWhenTheDirectorEnds) {
    probe->endAtFrame = 4;
    AppHost host = makeHost();
    // The frame that ends the director still counts, giving four frames but only three waits
    // between them.
    EXPECT_EQ(host.run(AppHost::kUntilEnded), 4);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_EQ(waits.size(), 3u) << "no wait after the last frame";
}
