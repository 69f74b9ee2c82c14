/*
 * Loads a skeleton with its atlas on first request and hands the same data to later callers
 * through one shared instance. An entry enters the map only after load has filled both halves, and
 * leaves it through dispose, which gives up the cache's reference to the data and deletes the
 * atlas.
 */
#include "core/SpineCache.h"

#include <new>

#include "base/Log.h"
#include "scene/Director.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJsonReader.h"

namespace {

const char* const kSkeletonExtension = ".json";
const char* const kAtlasExtension = ".atlas";
constexpr float kDefaultScale = 1.0f;

const char* const kAtlasError = "Error reading atlas file.";
const char* const kSkeletonError = "Error reading skeleton data file.";

}  // namespace

SpineCache* SpineCache::_instance = nullptr;

SpineCache* SpineCache::getInstance() {
    if (_instance == nullptr) {
        _instance = new (std::nothrow) SpineCache();
        if (_instance == nullptr) {
            engine::Director::getInstance()->end();
        }
    }
    return _instance;
}

void SpineCache::destroyInstance() {
    delete _instance;
    // Cleared so that a later getInstance builds a new cache instead of returning the deleted one.
    _instance = nullptr;
}

SpineCache::~SpineCache() {
    for (const auto& entry : _cache) {
        dispose(entry.second);
    }
}

void SpineCache::readSkeletonDataToCache(const std::string& key, const std::string& skeletonPath,
                                         const std::string& atlasPath, float scale) {
    if (isExistSkeletonDataInCache(key)) {
        return;
    }
    SkeletonDataInCache entry;
    if (load(skeletonPath, atlasPath, scale, &entry)) {
        // A failed load stores nothing, so the same key is tried again at the next request.
        _cache[key] = entry;
    }
}

engine::SkeletonData* SpineCache::getSkeletonDataFromCache(const std::string& key) {
    auto found = _cache.find(key);
    if (found != _cache.end()) {
        // No reference is added for the caller, so whoever keeps the pointer past the entry's
        // removal must retain it.
        return found->second.skeletonData;
    }
    SkeletonDataInCache entry;
    if (!load(key + kSkeletonExtension, key + kAtlasExtension, kDefaultScale, &entry)) {
        return nullptr;
    }
    _cache[key] = entry;
    return entry.skeletonData;
}

void SpineCache::removeSkeletonData(const std::string& key) {
    auto found = _cache.find(key);
    if (found == _cache.end()) {
        return;
    }
    // The entry holds bare pointers and frees nothing when erased, so both objects must be given
    // up before the map forgets them.
    dispose(found->second);
    _cache.erase(found);
}

void SpineCache::removeAllSkeletonData() {
    for (const auto& entry : _cache) {
        dispose(entry.second);
    }
    _cache.clear();
}

bool SpineCache::isExistSkeletonDataInCache(const std::string& key) const { return _cache.count(key) > 0; }

bool SpineCache::load(const std::string& skeletonPath, const std::string& atlasPath, float scale,
                      SkeletonDataInCache* entry) {
    engine::SkeletonAtlas* atlas = engine::SkeletonAtlas::load(atlasPath);
    if (atlas == nullptr) {
        engine::log("%s", kAtlasError);
        return false;
    }
    engine::SkeletonJsonReader reader(atlas);
    reader.setScale(scale);
    engine::SkeletonData* data = reader.readFile(skeletonPath);
    if (data == nullptr) {
        engine::log("%s", reader.getError().empty() ? kSkeletonError : reader.getError().c_str());
        // Without data no entry will own the atlas, so it is freed here.
        delete atlas;
        return false;
    }
    entry->skeletonData = data;
    entry->atlas = atlas;
    return true;
}

// The atlas only served the reading; the data lives on in the nodes still holding it.
void SpineCache::dispose(const SkeletonDataInCache& entry) {
    entry.skeletonData->release();
    delete entry.atlas;
}
