#pragma once

#include "scene/Scene.h"

namespace engine {
class Texture;
}

// The first scene of a run: installs the databases, preloads every shared sheet, animation
// and sound, and shows the logo and the health tip before the main menu.
class LogoScene : public engine::Scene {
public:
    static LogoScene* create();
    ~LogoScene() override;
    bool init() override;
    // The timers start with the running scene, so a long preload never shortens the pictures.
    void onEnter() override;

    void addHealthTip(float);
    void startGame(float);

    // The shared sprite sheets and frame animations this scene puts in the caches, for a run
    // that starts a screen without passing through the logo.
    static void preloadSheetsAndAnimations();

protected:
    LogoScene() = default;

private:
    void showLogo();
    void installDatabases();
    static void loadingRes();
    static void loadAnimation();
    void loadBgMusic();
    void loadEffectMusic();
    void dropShownTexture();

    // Dropped from the texture cache when its picture goes.
    engine::Texture* shownTexture = nullptr;
};
