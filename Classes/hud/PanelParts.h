#pragma once

#include <string>

#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/MenuItem.h"

namespace engine {
class MenuItemImage;
class Node;
class Sprite;
class TouchListener;
}  // namespace engine

class MyMenuItem;

// The pieces the panels are built from.
namespace PanelParts {

// The running scene's child of that tag when it is a T.
template <class T>
T* runningChild(int tag) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<T*>(running->getChildByTag(tag)) : nullptr;
}

// The window-sized dimmer at the window's centre, as the node's child; nothing when its frame is missing.
void addDimmer(engine::Node* parent, int zOrder = 0);
// The frame as a child of the parent at the position; null when the frame is missing.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, const engine::Vec2& position);
// A MyMenuItem showing the frame when normal and when selected; null when the frame is missing.
MyMenuItem* highlightItem(const std::string& frame, const engine::MenuCallback& callback);
// A plain image item showing the frame when normal and when selected; null when the frame is missing.
engine::MenuItemImage* imageItem(const std::string& frame, const engine::MenuCallback& callback);
// A listener that claims every touch and lets none through.
engine::TouchListener* swallowAllListener();
// Every menu in the node's tree answers no more touches: a panel on its way out, sliding or
// fading, has acted and must not act a second time.
void disableMenus(engine::Node* root);
// The analytics key of a level, "level:map-level".
std::string levelKey(int mapId, int levelId);
// The level of UserInfo's play map and level is given up.
void sendPlayLevelFailure();

}  // namespace PanelParts
