/*
 * Drives particle systems built from generated plists through their life: loading, running,
 * finishing, resetting and removal. Time advances in fixed frames, so each test can name the exact
 * frame on which a system ends. Systems are retained before they join the scene, which lets a test
 * still inspect one after it has removed itself. That extra reference is given back in TearDown()
 * through keep(), or by the test itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "nodes/ParticleSystem.h"
#include "resources/Texture.h"
#include "testing/EngineTest.h"
#include "testing/ParticlePlistBuilder.h"
#include "testing/RegisterResources.h"

using engine::ParticleSystem;
using engine::testing::ParticlePlistBuilder;

namespace {

constexpr float kDt = 1.0f / 64;

}  // namespace

class ParticleSystemTest : public engine::testing::EngineTest {
protected:
    // Added to the scene and kept alive by the test, so removal can be observed.
    ParticleSystem* addSystem(const ParticlePlistBuilder& plist, const std::string& path = "fx/spark.plist") {
        // The plist has to exist at the path before create() reads it.
        plist.addTo(path);
        ParticleSystem* system = ParticleSystem::create(path);
        // create() may return null, which is passed on for the caller to assert. Otherwise the
        // caller owes one release().
        if (system) {
            system->retain();
            scene()->addChild(system);
        }
        return system;
    }

    // Releases the kept system before the base fixture is torn down. Nothing is kept when creation
    // failed or keep() was not called.
    void TearDown() override {
        if (_kept) {
            _kept->release();
        }
        EngineTest::TearDown();
    }

    // Holds a single pointer without retaining it: it takes over the reference from addSystem(). A
    // second call would overwrite the first pointer, so use it once per test.
    ParticleSystem* keep(ParticleSystem* system) {
        _kept = system;
        return system;
    }

private:
    ParticleSystem* _kept = nullptr;
};

TEST_F(ParticleSystemTest, ReadsItsPlistAndTheTextureBesideIt) {
    engine::testing::registerImage("fx/spark.png", engine::Size(8, 8));
    ParticleSystem* system =
        keep(addSystem(ParticlePlistBuilder().duration(0.5f).maxParticles(30).textureFileName("spark.png")));
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    EXPECT_EQ(system->getTotalParticles(), 30);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getContentSize(), engine::Size(8, 8));
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, FiniteSystemRemovesItselfAtItsDuration) {
    ParticleSystem* system = keep(addSystem(ParticlePlistBuilder().duration(0.5f)));
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    // 31 / 64 is about 0.484 s, just short of 0.5; the next frame lands exactly on the duration.
    stepFrames(31, kDt);
    EXPECT_FALSE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene());
    stepFrames(1, kDt);
    EXPECT_TRUE(system->isFinished());
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.5f);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_FALSE(system->isUpdateScheduled());
}

TEST_F(ParticleSystemTest, FinishedSystemWithoutAutoRemoveStaysUntilReset) {
    ParticleSystem* system = keep(addSystem(ParticlePlistBuilder().duration(0.25f)));
    ASSERT_NE(system, nullptr);
    // 40 frames are 0.625 s, well past the end, yet the elapsed time stops at the duration.
    stepFrames(40, kDt);
    EXPECT_TRUE(system->isFinished());
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.25f);
    EXPECT_EQ(system->getParent(), scene());

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->getElapsed(), 0);
    stepFrames(8, kDt);
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.125f);
}

TEST_F(ParticleSystemTest, EndlessSystemNeverFinishesUntilStopped) {
    // A duration of -1 and a missing duration key must both mean endless.
    const ParticlePlistBuilder plists[] = {ParticlePlistBuilder().duration(-1),
                                           ParticlePlistBuilder().remove("duration")};
    for (const ParticlePlistBuilder& plist : plists) {
        ParticleSystem* system = addSystem(plist);
        ASSERT_NE(system, nullptr);
        system->setAutoRemoveOnFinish(true);
        // 640 / 64 is 10 s.
        stepFrames(640, kDt);
        EXPECT_TRUE(system->isActive());
        EXPECT_FLOAT_EQ(system->getElapsed(), 10);
        EXPECT_EQ(system->getParent(), scene());

        system->stopSystem();
        EXPECT_TRUE(system->isFinished());
        // Stopping finishes the system at once, but its removal waits for the next update.
        stepFrames(1, kDt);
        EXPECT_EQ(system->getParent(), nullptr);
        // Released here because the loop makes two systems and keep() can hold only one.
        system->release();
    }
}

TEST_F(ParticleSystemTest, MissingPlistFailsButMissingTextureDoesNot) {
    EXPECT_EQ(ParticleSystem::create("fx/absent.plist"), nullptr);
    EXPECT_TRUE(logCapture().contains("fx/absent.plist"));

    ParticleSystem* system = keep(addSystem(ParticlePlistBuilder().textureFileName("absent.png")));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTextureFileName(), "absent.png");
}
