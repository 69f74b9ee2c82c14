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
// A close or back button: the item showing the two frames, alone in a menu at the parent's origin
// at the z-order; null, and nothing added, when a frame is missing.
engine::MenuItemImage* addButton(engine::Node* parent, const std::string& normal, const std::string& pressed,
                                 const engine::MenuCallback& callback, int zOrder = 0);
// The item in the window's top-right corner, inset by the margin, with the anchor and scale.
void placeTopRight(engine::Node* item, const engine::Vec2& anchor, const engine::Vec2& inset, float scale);
// Plays the button sound and takes the panel away.
engine::MenuCallback closeWithSound(engine::Node* panel);
// The main menu of the start scene, when it is running, answers touches or not: a panel over it
// must keep its buttons to itself.
void enableStartMenu(bool enabled);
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
