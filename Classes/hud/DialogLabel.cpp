#include "hud/DialogLabel.h"

#include "actions/DelayTime.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"

namespace {

const float kRemoveAutoSeconds = 2;

}  // namespace

DialogLabel* DialogLabel::create(SPEAK_TYPE type, int textId, bool magic) {
    auto* label = new DialogLabel();
    if (label->init(type, textId, magic)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool DialogLabel::init(SPEAK_TYPE type, int id, bool magic) {
    if (!Node::init()) {
        return false;
    }
    textId = id;
    speakType = type;
    magicPose = magic;
    return true;
}

void DialogLabel::setRemoveAuto() {
    runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveAutoSeconds), engine::RemoveSelf::create()));
}
