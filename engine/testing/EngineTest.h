#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "scene/Scene.h"
#include "testing/FakeClock.h"
#include "testing/FakeHttpTransport.h"
#include "testing/LogCapture.h"
#include "testing/RecordingBridge.h"
#include "testing/TempWritableDir.h"

namespace engine::testing {

// Gives each test a fresh engine: every singleton reset, a fake clock installed, the log
// captured, and a running scene. Frames are stepped explicitly with a fixed dt.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;

    // Steps n frames of dt each.
    void stepFrames(int n, float dt = kFrame);
    // Steps frames of dt until at least s seconds have passed.
    void stepSeconds(float s, float dt = kFrame);
    // Runs the scene and applies the change at once, with a frame of dt 0.
    void runScene(Scene* scene);
    // Releases everything autoreleased so far.
    void drainPool();

    Scene* scene() const { return _scene; }
    FakeClock& clock() { return _clock; }
    LogCapture& logCapture() { return _log; }
    // Installed in the HTTP client; answers only when told.
    FakeHttpTransport& httpTransport() { return _http; }
    RecordingBridge& bridge() { return _bridge; }

private:
    FakeClock _clock;
    LogCapture _log;
    FakeHttpTransport _http;
    RecordingBridge _bridge;
    Scene* _scene = nullptr;
    std::unique_ptr<TempWritableDir> _writableDir;
};

// Resets every singleton of the engine layer; the fixture calls it around each test.
void resetEngineSingletons();

}  // namespace engine::testing
