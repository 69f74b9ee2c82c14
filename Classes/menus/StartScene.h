#pragma once

#include <functional>
#include <string>

#include "base/Vec2.h"
#include "scene/Scene.h"
#include "ui/EditBoxDelegate.h"

namespace engine {
class EditBox;
class Menu;
class Ref;
}  // namespace engine

class SensitiveWordCheck;

// The main menu. Building it logs the player in: a new player names the profile first.
class StartScene : public engine::Scene, public engine::EditBoxDelegate {
public:
    enum Tag {
        TAG_NICKNAME_DIALOG = 9,
        TAG_WAIT = 1000,
    };

    static StartScene* create();
    ~StartScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::EditBox* editBox) override;

    // The one menu that holds every main-menu button.
    void setMenuEnable(bool enabled);
    bool isMenuEnabled() const;
    void watchAdsCallback(engine::Ref* sender);
    // Timer handlers of the free-diamond video; the elapsed time is ignored.
    void showAdFailTip(float dt);
    void watchAdsSuccess(float dt);
    void sureCallBack(engine::Ref* sender);

    engine::EditBox* getNicknameBox() const { return nicknameBox; }

protected:
    StartScene() = default;

private:
    void login();
    void addNicknameDialog();
    void checkIsWatchAdsNextDay();
    void addWaitLayer();
    void addBackGround();
    void addMenu();
    void addPopupButton(const char* frame, const engine::Vec2& position, const std::function<void()>& open);
    void addEffect();
    void removeRes();

    engine::Menu* mainMenu = nullptr;
    engine::EditBox* nicknameBox = nullptr;
    SensitiveWordCheck* wordCheck = nullptr;
};
