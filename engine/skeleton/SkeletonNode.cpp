/*
 * Ties one skeleton pose and its animation state to a scene node and passes playback, skin, mix
 * and listener calls on to them. Each frame, onScheduledUpdate scales the time step and hands it
 * to update, which advances the state, and the state poses the skeleton it was built with. Both
 * objects exist only once initWithData has succeeded, and the forwarding methods use them without
 * a null check, so it has to run first.
 */
#include "skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonJsonReader.h"

namespace engine {

SkeletonNode::SkeletonNode() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// The pose and the state refer to the data, so they go before the node's reference does.
SkeletonNode::~SkeletonNode() {
    _state.reset();
    _skeleton.reset();
    clearRetained(_data);
}

SkeletonNode* SkeletonNode::createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::load(atlasFile));
    if (!atlas) {
        return nullptr;
    }
    SkeletonJsonReader reader(atlas.get());
    reader.setScale(scale);
    SkeletonData* data = reader.readFile(jsonFile);
    if (!data) {
        return nullptr;
    }
    SkeletonNode* node = createWithData(data);
    // Drops the reference that came with readFile. On success the node has taken its own in
    // initWithData and becomes the sole holder; if creation failed, this release frees the data.
    data->release();
    return node;
}

SkeletonNode* SkeletonNode::createWithData(SkeletonData* data) {
    auto* node = new SkeletonNode();
    // A node that fails to initialise has not reached the autorelease pool yet, so it is deleted
    // directly.
    if (!node->initWithData(data)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonNode::initWithData(SkeletonData* data) {
    if (!data || !Node::init()) {
        log("skeleton: a node needs skeleton data");
        return false;
    }
    // The reference is taken before the skeleton and state are built, since both refer to the data
    // for as long as they live.
    setRetained(_data, data);
    _skeleton = std::make_unique<Skeleton>(*data);
    _state = std::make_unique<AnimationState>(*data, *_skeleton, *this);
    scheduleUpdate();
    return true;
}

// With a time scale of 0.5, a dt of 0.02 advances the animations by 0.01; a scale of 0 freezes
// them but still poses the skeleton.
void SkeletonNode::onScheduledUpdate(float dt) { update(dt * _timeScale); }

void SkeletonNode::update(float delta) { _state->update(delta); }

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    return _state->setAnimation(track, name, loop);
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return _state->addAnimation(track, name, loop, delay);
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float duration) {
    _state->setMix(from, to, duration);
}

void SkeletonNode::setDefaultMix(float duration) { _state->setDefaultMix(duration); }

void SkeletonNode::clearTracks() { _state->clearTracks(); }

void SkeletonNode::clearTrack(int track) { _state->clearTrack(track); }

TrackEntry* SkeletonNode::getCurrent(int track) const { return _state->getCurrent(track); }

void SkeletonNode::setToSetupPose() { _skeleton->setToSetupPose(); }

void SkeletonNode::setBonesToSetupPose() { _skeleton->setBonesToSetupPose(); }

void SkeletonNode::setSlotsToSetupPose() { _skeleton->setSlotsToSetupPose(); }

bool SkeletonNode::setSkin(const std::string& name) { return _skeleton->setSkin(name); }

void SkeletonNode::setStartListener(TrackCallback listener) { _state->setStartListener(std::move(listener)); }

void SkeletonNode::setInterruptListener(TrackCallback listener) { _state->setInterruptListener(std::move(listener)); }

void SkeletonNode::setEndListener(TrackCallback listener) { _state->setEndListener(std::move(listener)); }

void SkeletonNode::setCompleteListener(CompleteCallback listener) { _state->setCompleteListener(std::move(listener)); }

void SkeletonNode::setEventListener(EventCallback listener) { _state->setEventListener(std::move(listener)); }

Bone* SkeletonNode::findBone(const std::string& name) const { return _skeleton->findBone(name); }

Slot* SkeletonNode::findSlot(const std::string& name) const { return _skeleton->findSlot(name); }

Rect SkeletonNode::getBoundingBox() const {
    const Vec2& position = getPosition();
    Rect outline;
    if (!_skeleton->getBounds(&outline)) {
        return Rect(position, Size());
    }
    // A negative scale swaps the edges, hence the min and abs below: at position 100 and scale -2,
    // an outline from 10 to 30 gives x1 = 80 and x2 = 40, so the box starts at 40 and is 40 wide.
    const float x1 = position.x + outline.getMinX() * getScaleX();
    const float x2 = position.x + outline.getMaxX() * getScaleX();
    const float y1 = position.y + outline.getMinY() * getScaleY();
    const float y2 = position.y + outline.getMaxY() * getScaleY();
    return Rect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

}  // namespace engine
