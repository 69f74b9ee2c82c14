#pragma once

#include <memory>
#include <string>

#include "scene/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"

namespace engine {

// A skeleton in the scene: its pose and the animations playing on it. Its origin is the
// skeleton's origin (anchor (0, 0)); it passes its opacity and colour on to its children.
// The node stays retained while its listeners run, so one may remove and free it.
class SkeletonNode : public Node {
public:
    using TrackCallback = AnimationState::TrackCallback;
    using CompleteCallback = AnimationState::CompleteCallback;
    using EventCallback = AnimationState::EventCallback;

    // Reads both files; the node holds the data's only reference. Null when either fails.
    static SkeletonNode* createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    // Shares the data: the node holds a reference until it is destroyed.
    static SkeletonNode* createWithData(SkeletonData* data);
    ~SkeletonNode() override;

    virtual bool initWithData(SkeletonData* data);

    // Plays the animations on by delta, without the time scale, and poses the skeleton;
    // update(0) only poses it. The node's update is scheduled at creation, and its per-frame
    // call passes dt × time scale, so unscheduleUpdate and pause stop the animations.
    void update(float delta) override;
    void onScheduledUpdate(float dt) override;

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration);
    void clearTracks();
    void clearTrack(int track = 0);
    TrackEntry* getCurrent(int track = 0) const;

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // As Skeleton::setSkin: false for a skin the data lacks.
    bool setSkin(const std::string& name);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void setStartListener(TrackCallback listener);
    void setInterruptListener(TrackCallback listener);
    void setEndListener(TrackCallback listener);
    void setCompleteListener(CompleteCallback listener);
    void setEventListener(EventCallback listener);

    // Bones and slots of the pose, in skeleton space; null when there is none of that name.
    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    SkeletonData* getSkeletonData() const { return _data; }
    Skeleton* getSkeleton() const { return _skeleton.get(); }

    // The box around the outlines of the current attachments, scaled by the node (a negative
    // scale mirrors) and placed at its position in the parent; the node's rotation is left
    // out. Without any attachment, a box of size 0 at the position.
    Rect getBoundingBox() const override;

protected:
    SkeletonNode();

private:
    // In dependency order: the state refers to the skeleton, the skeleton to the data, so
    // they are destroyed the other way round.
    SkeletonData* _data = nullptr;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    float _timeScale = 1;
};

}  // namespace engine
