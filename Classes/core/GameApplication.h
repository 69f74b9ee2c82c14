#pragma once

#include "platform/app/Application.h"

// The game's application object: opens the view at the design resolution and frame rate,
// runs the first scene, and stops or resumes the frame loop and the sound around the
// background.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void initContextAttributes() override;
};
