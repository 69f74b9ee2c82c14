#pragma once

#include <memory>
#include <string>

#include "scene/Scene.h"

namespace engine {
class ProgressTimer;
class SkeletonNode;
class Texture;
}  // namespace engine

// The loading scene on the way back to the main menu: it reloads the menu's sheets, which the
// menu drops when it goes, then opens a new menu; mode 1 also opens the shop there.
class StartLoadingScene : public engine::Scene {
public:
    static constexpr int kShopMode = 1;

    static StartLoadingScene* create(int mode);
    virtual bool init(int mode);
    ~StartLoadingScene() override;

    void update(float dt) override;

    int getMode() const { return mode; }
    int getTotalCount() const { return totalCount; }
    int getLoadedCount() const { return loadedCount; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::SkeletonNode* getWalkingCat() const { return walkingCat; }

protected:
    StartLoadingScene() = default;

private:
    void addBackGround();
    void addProgress();
    void loadPlistRes();
    void loadPlistResCallback(engine::Texture* texture, const std::string& key);
    void start();

    int mode = 0;
    int totalCount = 0;
    int loadedCount = 0;
    engine::ProgressTimer* progressBar = nullptr;
    engine::SkeletonNode* walkingCat = nullptr;
    // Texture callbacks that arrive after the scene is gone find this expired.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
