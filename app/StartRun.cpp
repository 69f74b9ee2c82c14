/*
 * Starts a session, prints the view's title, design size and frame interval, then steps the asked
 * number of frames and names the scene left running. Bad arguments are refused before the session
 * starts, and a session that does not start gives 1.
 */
#include "StartRun.h"

#include <cstdio>

#include "FrameClock.h"
#include "HostJobs.h"
#include "HostSession.h"
#include "SceneFrames.h"
#include "ScriptArguments.h"
#include "engine.h"

namespace {

constexpr int kDefaultFrames = 180;

}  // namespace

int StartRun::run(const JobStart& start) {
    // Kept when no argument is given: 180 frames are three seconds at 60 a second.
    int frames = kDefaultFrames;
    if (start.arguments.size() > 1 ||
        (start.arguments.size() == 1 && !ScriptArguments::positiveNumber(start.arguments[0].c_str(), &frames))) {
        return HostJobs::kBadArguments;
    }
    // Has to outlive the session, which is given its address.
    FrameClock clock(start.clockStart);
    const HostSession session(&clock);
    if (!session.isStarted()) {
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    std::printf("launched \"%s\": design %.0f x %.0f, frame interval %.4f s\n", view->getTitle().c_str(),
                view->getDesignResolutionSize().width, view->getDesignResolutionSize().height,
                director->getAnimationInterval());
    SceneFrames scenes(&clock);
    scenes.step(frames);
    std::printf("ran %d frames, running scene: %s\n", scenes.frame(),
                SceneFrames::sceneName(director->getRunningScene()));
    return 0;
}
