#include "enemies/N12Witch.h"

#include <new>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"

namespace {

constexpr float kFadeSeconds = 1.0f;

}  // namespace

N12Witch* N12Witch::create() {
    auto* boss = new (std::nothrow) N12Witch();
    if (boss != nullptr && boss->init()) {
        boss->autorelease();
        return boss;
    }
    delete boss;
    return nullptr;
}

void N12Witch::setStatus(int state) { status = state; }

void N12Witch::dead() {
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                       engine::CallFunc::create([this] { leaveLevel(); })));
}
