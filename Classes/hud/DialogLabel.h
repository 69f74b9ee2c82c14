#pragma once

#include "scene/Node.h"

class DialogLabel : public engine::Node {
public:
    // Speakers' styles go beyond the named ones.
    enum SPEAK_TYPE : int {
        SPEAK_PLAIN = 0,
        SPEAK_GUIDE = 1,
    };

    static DialogLabel* create(SPEAK_TYPE type, int textId, bool magic);
    virtual bool init(SPEAK_TYPE type, int textId, bool magic);

    int getTextId() const { return textId; }
    SPEAK_TYPE getSpeakType() const { return speakType; }
    // The guide also plays its spell pose.
    bool isMagicPose() const { return magicPose; }
    void setRemoveAuto();

protected:
    DialogLabel() = default;

private:
    int textId = 0;
    SPEAK_TYPE speakType = SPEAK_PLAIN;
    bool magicPose = false;
};
