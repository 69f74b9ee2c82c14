#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {
class SkeletonAtlas;
class SkeletonData;
}  // namespace engine

// Skeleton data and atlases read once and shared by every skeleton node of a kind, under
// the skeleton's path without extension ("npc/n03/n03"). Nodes made from cached data do not
// own it.
//
// Removed entries are freed on the engine thread's next run of queued functions rather than
// at once: the level scene empties the cache from its destructor, before its children (the
// enemies' skeleton nodes) are released, and those nodes must never outlive their data.
class SpineCache : public engine::Ref {
public:
    // Both set, or the entry is not stored.
    struct SkeletonDataInCache {
        engine::SkeletonData* skeletonData = nullptr;
        engine::SkeletonAtlas* atlas = nullptr;
    };

    // Null, with the engine asked to end, when the instance cannot be allocated.
    static SpineCache* getInstance();
    static void destroyInstance();

    // The first load of a key wins; later calls read nothing, whatever they pass.
    void readSkeletonDataToCache(const std::string& key, const std::string& skeletonPath, const std::string& atlasPath,
                                 float scale);
    // Loads key + ".json" with key + ".atlas" at scale 1 on a miss; null when that fails.
    engine::SkeletonData* getSkeletonDataFromCache(const std::string& key);
    void removeSkeletonData(const std::string& key);
    void removeAllSkeletonData();
    bool isExistSkeletonDataInCache(const std::string& key) const;

    ~SpineCache() override;

private:
    SpineCache() = default;

    // False, after its log line, when either file cannot be read.
    static bool load(const std::string& skeletonPath, const std::string& atlasPath, float scale,
                     SkeletonDataInCache* entry);
    static void dispose(const SkeletonDataInCache& entry);
    void scheduleDisposal();
    void disposeRetired();

    std::map<std::string, SkeletonDataInCache> _cache;
    std::vector<SkeletonDataInCache> _retired;

    static SpineCache* _instance;
};
