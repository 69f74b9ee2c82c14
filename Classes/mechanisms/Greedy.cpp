#include "mechanisms/Greedy.h"

#include <new>

#include "core/SpineCache.h"
#include "skeleton/SkeletonNode.h"

namespace {

const char* const kSkeletonKey = "npc/n06/n06";

}  // namespace

Greedy* Greedy::create() {
    auto* greedy = new (std::nothrow) Greedy();
    if (greedy != nullptr && greedy->init()) {
        greedy->autorelease();
        return greedy;
    }
    delete greedy;
    return nullptr;
}

bool Greedy::init() {
    if (!Node::init()) {
        return false;
    }
    SpineCache* cache = SpineCache::getInstance();
    engine::SkeletonNode* body =
        cache != nullptr ? engine::SkeletonNode::createWithData(cache->getSkeletonDataFromCache(kSkeletonKey))
                         : nullptr;
    if (body == nullptr) {
        return false;
    }
    addChild(body);
    return true;
}
