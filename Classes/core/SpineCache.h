#pragma once

#include <map>
#include <string>

#include "base/Ref.h"

namespace engine {
class SkeletonAtlas;
class SkeletonData;
}  // namespace engine

// Skeleton data and atlases read once and shared by every skeleton node of a kind, under
// the skeleton's path without extension ("npc/n03/n03"). The cache holds one reference to
// each entry's data and every node made from it another, so removing an entry, or emptying
// the cache while a level's skeletons still stand, frees the data only with its last node.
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

    std::map<std::string, SkeletonDataInCache> _cache;

    static SpineCache* _instance;
};
