#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Size.h"

namespace engine {

class Scheduler;
class Texture;

// The textures in use, by key. A loaded texture is kept under its full path, a registered
// one under the path it was registered with; a lookup tries the path as given, its full
// path and that full path below the asset root. Sizes come from a registered image or the
// PNG header; other formats load as 0 x 0.
class TextureCache : public Ref {
public:
    using TextureCallback = std::function<void(Texture*)>;

    TextureCache() = default;
    ~TextureCache() override;

    // Null for a missing file.
    Texture* addImage(const std::string& path);
    // A texture of that size under that key, without reading a file; replaces one cached there.
    Texture* registerImage(const std::string& path, const Size& pixelSize);
    // A cached texture is handed over inside the call; otherwise the header is read on the
    // loader thread and the callback runs on the engine thread in a later frame, with null
    // when the file is missing.
    void addImageAsync(const std::string& path, TextureCallback callback);
    // Blocks until every load asked for so far has queued its callback for the engine
    // thread; the callbacks themselves still run in a later frame.
    void waitForAsyncLoads();
    // Asynchronous loads read the header on the calling thread instead, so that a callback
    // always runs in the first drain of engine-thread functions after the call, however busy
    // the machine: a scripted run then sees every load end on the same frame each time.
    void setLoadsOnCallingThread(bool onCallingThread) { _loadsOnCallingThread = onCallingThread; }

    Texture* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    struct LoadJob {
        std::string key;
        std::string fullPath;
        // A copy of an overlay file's header bytes, so the loader never touches FileUtils.
        std::vector<unsigned char> memoryBytes;
        bool inMemory = false;
        Scheduler* scheduler = nullptr;
        // Expires with the cache, so a result queued for a destroyed cache is dropped.
        std::weak_ptr<int> cacheAlive;
        TextureCallback callback;
    };
    struct LoadResult {
        bool found = false;
        bool isPng = false;
        Size pixelSize;
    };

    std::string findKey(const std::string& path) const;
    Texture* insert(const std::string& key, const Size& pixelSize);
    Texture* finishLoad(const std::string& key, const LoadResult& result);
    static LoadResult load(const LoadJob& job);
    void startLoader();
    void runLoader();
    // Queues the job's callback for the engine thread, with its result.
    void deliver(LoadJob job, const LoadResult& result);

    std::unordered_map<std::string, Texture*> _textures;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);

    std::thread _loader;
    std::mutex _jobsMutex;
    std::condition_variable _jobsReady;
    std::condition_variable _jobsDone;
    size_t _jobsInFlight = 0;
    std::deque<LoadJob> _jobs;
    bool _stopping = false;
    bool _loadsOnCallingThread = false;
};

}  // namespace engine
