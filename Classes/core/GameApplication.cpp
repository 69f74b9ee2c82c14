/*
 * Starts the game and carries it across trips to the background. launch takes the view the
 * director already holds or creates one, sets the design resolution and frame interval, and then
 * runs the first scene. The two background handlers mirror each other: the frame loop stops before
 * the music is paused and starts before it resumes, and both read the player's sound settings
 * afresh.
 */
#include "core/GameApplication.h"

#include "audio/AudioEngine.h"
#include "core/UserInfo.h"
#include "menus/LogoScene.h"
#include "platform/app/View.h"
#include "scene/Director.h"

namespace {

const char* const kWindowTitle = "Lumivar";
constexpr float kDesignWidth = 2048;
constexpr float kDesignHeight = 1536;
constexpr double kFrameInterval = 1.0 / 60;
constexpr float kForegroundEffectsVolume = 1.0f;
const engine::ContextAttributes kContextAttributes{8, 8, 8, 8, 24, 8};

}  // namespace

void GameApplication::initContextAttributes() { engine::View::setContextAttributes(kContextAttributes); }

bool GameApplication::launch() {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    if (!view) {
        view = engine::View::create(kWindowTitle);
        director->setView(view);
    }
    director->setDisplayStats(false);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(kFrameInterval);
    // Comes last, so that the first scene is created with the view and its design resolution in
    // place.
    director->runWithScene(LogoScene::create());
    return true;
}

void GameApplication::enterBackground() {
    engine::Director::getInstance()->stopAnimation();
    if (UserInfo::getInstance()->isPlayBgMusic()) {
        engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    }
}

void GameApplication::enterForeground() {
    engine::Director::getInstance()->startAnimation();
    UserInfo* user = UserInfo::getInstance();
    if (user->isPlayBgMusic()) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    }
    if (user->isPlayEffectMusic()) {
        engine::AudioEngine::getInstance()->setEffectsVolume(kForegroundEffectsVolume);
    }
}
