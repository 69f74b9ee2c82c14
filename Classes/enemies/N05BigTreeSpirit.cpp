#include "enemies/N05BigTreeSpirit.h"

#include <new>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"

namespace {

constexpr float kFadeSeconds = 1.0f;

}  // namespace

N05BigTreeSpirit* N05BigTreeSpirit::create() {
    auto* boss = new (std::nothrow) N05BigTreeSpirit();
    if (boss != nullptr && boss->init()) {
        boss->autorelease();
        return boss;
    }
    delete boss;
    return nullptr;
}

void N05BigTreeSpirit::setStatus(int state) { status = state; }

void N05BigTreeSpirit::dead() {
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                       engine::CallFunc::create([this] { leaveLevel(); })));
}
