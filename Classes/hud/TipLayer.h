#pragma once

#include "scene/Layer.h"

namespace engine {
class Ref;
}  // namespace engine

// A modal notice: a picture carrying the message and one or two buttons, sliding down from above
// the window. While it stands every other child of the scene is paused, except those tagged 1000
// (the notice itself and a wait panel). Kind 1 asks before the game ends; kinds 2 to 4 tell why a
// nickname was refused.
class TipLayer : public engine::Layer {
public:
    static TipLayer* create(int kind, engine::Node* owner, int, int, int);
    virtual bool init(int kind, engine::Node* owner, int, int, int);

    // Pauses the trees of the parent's other children; those tagged 1000 keep running.
    void pause() override;
    // Resumes the trees of the parent's other children, whether or not the notice paused them.
    void onExit() override;

    void moveIn();
    // Slides back up, then the notice removes itself.
    void moveOut();
    void yesCallback(engine::Ref* sender);
    void noCallback(engine::Ref* sender);

    int getKind() const { return kind; }
    engine::Node* getPanelHolder() const { return panelHolder; }

protected:
    TipLayer() = default;

private:
    template <class Change>
    void forOtherChildren(Change change);
    void addPanel(const char* picture);
    bool addButtons();

    engine::Node* panelHolder = nullptr;
    int kind = 0;
};
