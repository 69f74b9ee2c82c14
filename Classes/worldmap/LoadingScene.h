#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace engine {
class ProgressTimer;
class SkeletonNode;
class Texture;
}  // namespace engine

// Loads the play level that UserInfo names: the level's enemy skeletons one a frame, then the
// shared sheets and the level's large pictures on the texture loader's thread, then fades into
// the level. A level that cannot be built sends the player back to its map's level choice.
class LoadingScene : public engine::Scene {
public:
    static LoadingScene* create();
    bool init() override;
    ~LoadingScene() override;

    void update(float dt) override;

    int getTotalCount() const { return totalCount; }
    int getLoadedCount() const { return loadedCount; }
    const std::vector<std::string>& getNpcNames() const { return npcNames; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::SkeletonNode* getWalkingCat() const { return walkingCat; }

protected:
    LoadingScene() = default;

private:
    void addBackGround();
    void addProgress();
    void readEnemySpineInfo();
    bool isNpcNameExist(const std::string& name) const;
    void loadEnemyAndMapUpdate(float dt);
    void loadMapUpdate(float dt);
    void loadMapRes();
    void loadResCallback(engine::Texture* texture, const std::string& key, const std::string& path);
    // Shows the progress and starts the level once every load has finished; true then.
    bool showProgress();
    void startGame();
    void backToLevelChoice();

    int totalCount = 0;
    int loadedCount = 0;
    engine::ProgressTimer* progressBar = nullptr;
    engine::SkeletonNode* walkingCat = nullptr;
    std::vector<std::string> npcNames;
    // Texture callbacks that arrive after the scene is gone find this expired.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
