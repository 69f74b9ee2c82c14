#pragma once

#include "scene/Node.h"

class MagicSpecialBullet : public engine::Node {
public:
    enum TYPE {
        TYPE_STAR = 0,
        TYPE_STONE = 1,
        TYPE_LIGHTNING = 2,
    };
    enum STATUS {
        STATUS_FLICKED = 0,
        STATUS_RESTING = 1,
    };

    static MagicSpecialBullet* create(TYPE type);
    virtual bool init(TYPE type);

    const engine::Size& getContentSize() const override { return size; }
    // In the coordinates of the parent, the tile map.
    engine::Rect getBoundingBox() const override;

    TYPE getMagicBulletType() const { return type; }
    STATUS getStatus() const { return status; }
    void setStatus(STATUS value) { status = value; }

protected:
    MagicSpecialBullet() = default;

private:
    bool addPicture(const char* frameName);
    const char* stoneFrame() const;

    TYPE type = TYPE_STAR;
    STATUS status = STATUS_RESTING;
    engine::Size size;
    float radian = 0;
};
