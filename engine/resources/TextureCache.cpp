/*
 * Keeps retained textures in a map and fills it from files, inside the call or through one loader
 * thread. A file load packs its path into a LoadJob, load() reads the size from that job alone,
 * and finishLoad() puts the outcome into the map. The map has no lock: the loader never touches
 * it, and deliver() sends finishLoad() to the engine thread. The job queue, the in-flight count
 * and the stop flag are shared, under _jobsMutex.
 */
#include "resources/TextureCache.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/PngHeader.h"
#include "resources/Texture.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {

// Setting the flag under the mutex keeps the loader from missing it between testing its wait
// condition and going to sleep. The join must precede the end of the members, as the loader uses
// the queue and the mutex until it returns.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(_jobsMutex);
        _stopping = true;
        _jobs.clear();
    }
    _jobsReady.notify_all();
    if (_loader.joinable()) {
        _loader.join();
    }
    removeAllTextures();
}

std::string TextureCache::findKey(const std::string& path) const {
    if (path.empty() || _textures.empty()) {
        return "";
    }
    const FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    std::vector<std::string> candidates = {path, fullPath, files->relativeToAssetRoot(path),
                                           files->relativeToAssetRoot(fullPath)};
    // Finds an image registered below the asset root with no file behind it, for which fullPath is
    // empty.
    if (!FileUtils::isAbsolutePath(path)) {
        candidates.push_back(files->getAssetRoot() + path);
    }
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && _textures.count(candidate)) {
            return candidate;
        }
    }
    return "";
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    const std::string key = findKey(path);
    return key.empty() ? nullptr : _textures.at(key);
}

Texture* TextureCache::insert(const std::string& key, const Size& pixelSize) {
    Texture* texture = Texture::create(key, pixelSize);
    // The map's own reference keeps the autoreleased texture alive past the pool's next drain.
    setRetained(_textures[key], texture);
    return texture;
}

Texture* TextureCache::registerImage(const std::string& path, const Size& pixelSize) {
    if (path.empty()) {
        log("texture: registering an image without a path");
        return nullptr;
    }
    return insert(path, pixelSize);
}

Texture* TextureCache::addImage(const std::string& path) {
    if (Texture* cached = getTextureForKey(path)) {
        return cached;
    }
    const FileUtils* files = FileUtils::getInstance();
    LoadJob job;
    job.fullPath = files->fullPathForFilename(path);
    // An unresolved path still serves as the key, so that finishLoad() can name it in its log
    // line.
    job.key = job.fullPath.empty() ? path : job.fullPath;
    if (!job.fullPath.empty() && files->isMemoryFile(job.fullPath)) {
        job.inMemory = true;
        job.memoryBytes = files->getDataFromFile(job.fullPath);
    }
    return finishLoad(job.key, load(job));
}

TextureCache::LoadResult TextureCache::load(const LoadJob& job) {
    LoadResult result;
    if (job.fullPath.empty()) {
        return result;
    }
    result.found = true;
    result.isPng = job.inMemory ? PngHeader::readSize(job.memoryBytes, result.pixelSize)
                                : PngHeader::readSizeFromDisk(job.fullPath, result.pixelSize);
    return result;
}

// Looks in the map again because an equal load may have ended since the request: of two quick
// asynchronous requests for one file, the second gets the first one's texture. A missing file
// leaves no entry, so the next request tries it again; a file that is not a PNG stays cached as 0
// x 0.
Texture* TextureCache::finishLoad(const std::string& key, const LoadResult& result) {
    if (Texture* cached = getTextureForKey(key)) {
        return cached;
    }
    if (!result.found) {
        log("texture: image not found: %s", key.c_str());
        return nullptr;
    }
    if (!result.isPng) {
        log("texture: %s is not a PNG image; its size is taken as 0 x 0", key.c_str());
        return insert(key, Size::ZERO);
    }
    return insert(key, result.pixelSize);
}

void TextureCache::addImageAsync(const std::string& path, TextureCallback callback) {
    if (Texture* cached = getTextureForKey(path)) {
        if (callback) {
            callback(cached);
        }
        return;
    }
    const FileUtils* files = FileUtils::getInstance();
    LoadJob job;
    job.fullPath = files->fullPathForFilename(path);
    job.key = job.fullPath.empty() ? path : job.fullPath;
    job.scheduler = Director::getInstance()->getScheduler();
    job.cacheAlive = _alive;
    job.callback = std::move(callback);
    if (job.fullPath.empty()) {
        log("texture: image not found: %s", path.c_str());
        // The failure is queued, so a callback for an uncached image does not run inside this
        // call.
        TextureCallback failed = std::move(job.callback);
        job.scheduler->performFunctionInEngineThread([failed] {
            if (failed) {
                failed(nullptr);
            }
        });
        return;
    }
    if (files->isMemoryFile(job.fullPath)) {
        job.inMemory = true;
        job.memoryBytes = files->getDataFromFile(job.fullPath);
        job.memoryBytes.resize(std::min(job.memoryBytes.size(), PngHeader::kBytesNeeded));
    }
    if (_loadsOnCallingThread) {
        const LoadResult result = load(job);
        deliver(std::move(job), result);
        return;
    }
    {
        // Queued and counted under one lock, so waitForAsyncLoads() cannot read 0 while this job
        // is waiting.
        std::lock_guard<std::mutex> lock(_jobsMutex);
        _jobs.push_back(std::move(job));
        ++_jobsInFlight;
    }
    startLoader();
    _jobsReady.notify_one();
}

void TextureCache::startLoader() {
    if (!_loader.joinable()) {
        _loader = std::thread(&TextureCache::runLoader, this);
    }
}

void TextureCache::runLoader() {
    for (;;) {
        LoadJob job;
        {
            std::unique_lock<std::mutex> lock(_jobsMutex);
            _jobsReady.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // The file is read outside the lock, so more jobs can be queued meanwhile.
        const LoadResult result = load(job);
        deliver(std::move(job), result);
        {
            // Lowered only after deliver(), so a waiter that reads 0 knows the callbacks are
            // queued.
            std::lock_guard<std::mutex> lock(_jobsMutex);
            --_jobsInFlight;
        }
        _jobsDone.notify_all();
    }
}

void TextureCache::deliver(LoadJob job, const LoadResult& result) {
    job.scheduler->performFunctionInEngineThread(
        [this, alive = job.cacheAlive, key = job.key, result, callback = std::move(job.callback)] {
            // Tested before anything goes through the captured this, which dangles once the cache
            // is gone.
            if (alive.expired()) {
                return;
            }
            Texture* texture = finishLoad(key, result);
            if (callback) {
                callback(texture);
            }
        });
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock<std::mutex> lock(_jobsMutex);
    _jobsDone.wait(lock, [this] { return _jobsInFlight == 0 || _stopping; });
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) {
        return;
    }
    // insert() makes a new texture for each key, so a texture has at most one entry and the search
    // can stop there.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    const std::string key = findKey(path);
    if (key.empty()) {
        return;
    }
    auto it = _textures.find(key);
    Texture* texture = it->second;
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture*> old;
    // Emptying the map first means that a lookup during the releases finds no texture about to go.
    old.swap(_textures);
    for (auto& entry : old) {
        entry.second->release();
    }
}

}  // namespace engine
