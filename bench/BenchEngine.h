#pragma once

#include "engine.h"

namespace bench {

// Runs the scene through its first frame, so that the timed loop measures only steady frames.
inline void startScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->stepFrame(0);
}

// Frees the engine singletons a benchmark made, so that the next one starts from nothing.
inline void resetEngine() {
    engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::AutoreleasePool::destroyInstance();
    engine::AudioEngine::destroyInstance();
}

}  // namespace bench
