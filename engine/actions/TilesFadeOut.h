#pragma once

#include "actions/ActionInterval.h"
#include "base/Size.h"

namespace engine {

class GridNode;

// Fades a grid node out tile by tile. Tiles are not drawn, so the effect is its grid size
// and progress, mirrored on the target.
class TilesFadeOut : public ActionInterval {
public:
    static TilesFadeOut* create(float duration, const Size& gridSize);
    virtual bool initWithDuration(float duration, const Size& gridSize);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TilesFadeOut* clone() const override;
    TilesFadeOut* reverse() const override { return nullptr; }

    const Size& getGridSize() const { return _gridSize; }
    float getGridProgress() const { return _progress; }

protected:
    TilesFadeOut() = default;

private:
    GridNode* _gridNode = nullptr;
    Size _gridSize;
    float _progress = 0;
};

}  // namespace engine
