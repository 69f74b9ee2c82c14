// Desktop host: starts the game through its start hook, as the platform would, then runs
// the frame loop headless for a fixed number of frames and prints a short trace.
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "GameRun.h"
#include "LevelRun.h"
#include "ShopRun.h"
#include "WorldMapRun.h"
#include "core/StartHook.h"
#include "engine.h"
#include "menus/LogoScene.h"

namespace {

constexpr int kDefaultFrames = 180;

const char* sceneName(engine::Scene* scene) {
    if (!scene) {
        return "none";
    }
    if (dynamic_cast<LogoScene*>(scene)) {
        return "LogoScene";
    }
    return typeid(*scene).name();
}

int framesFromArguments(int argc, char** argv) {
    if (argc > 1) {
        const int frames = std::atoi(argv[1]);
        if (frames > 0) {
            return frames;
        }
        std::fprintf(stderr, "usage: %s [frames > 0]\n", argv[0]);
    }
    return kDefaultFrames;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine logs to stderr; whole lines keep the two in order when both go to one place.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The databases and word list are made at build time beside the build, not in assets/.
    engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
    if (GameRun::isRequested(argc)) {
        return GameRun::run();
    }
    if (LevelRun::isRequested(argc, argv)) {
        LevelRun::Script script;
        return LevelRun::parse(argc, argv, &script) ? LevelRun::run(script) : 2;
    }
    if (WorldMapRun::isRequested(argc, argv)) {
        WorldMapRun::Script script;
        return WorldMapRun::parse(argc, argv, &script) ? WorldMapRun::run(script) : 2;
    }
    if (ShopRun::isRequested(argc, argv)) {
        int purse = 0;
        return ShopRun::parse(argc, argv, &purse) ? ShopRun::run(purse) : 2;
    }
    const int frames = framesFromArguments(argc, argv);
    engine::AppHost host;
    if (!host.start(onEngineStart)) {
        std::fprintf(stderr, "the application did not launch\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    std::printf("launched \"%s\": design %.0f x %.0f, frame interval %.4f s\n", view->getTitle().c_str(),
                view->getDesignResolutionSize().width, view->getDesignResolutionSize().height,
                director->getAnimationInterval());

    const int stepped = host.run(frames);
    std::printf("ran %d frames, running scene: %s\n", stepped, sceneName(director->getRunningScene()));

    engine::AppHost::shutDown();
    return 0;
}
