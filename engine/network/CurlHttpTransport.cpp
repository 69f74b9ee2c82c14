/*
 * Runs HTTP requests through one libcurl multi handle driven by a single worker thread. send()
 * wraps a request in a Transfer and queues it under a mutex; the worker empties the queue, starts
 * the transfers, lets curl move the bytes and passes each result to its completion. Ownership
 * travels with the unique_ptr, from the queue to the active list to the finishing step.
 * Completions run on the worker thread, or inside send() itself when the multi handle could not be
 * made.
 */
#include "network/CurlHttpTransport.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <vector>

#include "base/Log.h"

namespace engine {

namespace {

// Bounds how long the worker sleeps between checks; curl wakes it sooner for its own
// timers and send() or shutdown wake it at once.
constexpr int kPollMillis = 500;

// Rounds to the nearest millisecond: 1.2346 seconds gives 1235.
long toMillis(float seconds) { return static_cast<long>(seconds * 1000.0f + 0.5f); }

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBody(char* data, size_t size, size_t count, void* userData) {
    auto* body = static_cast<std::vector<char>*>(userData);
    // Curl may call this many times for one reply, and returning anything but the size it passed
    // aborts the transfer.
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// Curl keeps raw pointers to the body, the error buffer and the POST data, so a Transfer must stay
// at one heap address from prepare() until its handle has left the multi handle.
struct Transfer {
    HttpTransport::Request request;
    HttpTransport::Completion done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<char> body;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headers) {
            curl_slist_free_all(headers);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }

    bool prepare() {
        easy = curl_easy_init();
        if (!easy) {
            return false;
        }
        for (const std::string& header : request.headers) {
            headers = curl_slist_append(headers, header.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        // Time-outs must not rely on signals in a process with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMillis(request.connectTimeoutSeconds));
        // This limit covers the whole transfer, connecting included.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMillis(request.totalTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (request.method == HttpTransport::Method::POST) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            // Curl does not copy these bytes, so request.body must stay unchanged until the
            // transfer ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
        return true;
    }

    HttpTransport::Reply finish(CURLcode code) {
        HttpTransport::Reply reply;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // The status stays 0 when no response arrived, and becomes -1 here. A 404 is not a
        // transport error: it comes back as status 404 with transportError empty.
        reply.status = status > 0 ? status : -1;
        reply.body = std::move(body);
        if (code != CURLE_OK) {
            reply.transportError = error[0] ? error : curl_easy_strerror(code);
        }
        return reply;
    }
};

}  // namespace

class CurlHttpTransport::Worker {
public:
    Worker() : _multi(curl_multi_init()) {
        if (!_multi) {
            log("http: libcurl could not start; every request will fail");
            return;
        }
        // Started in the body because the mutex, the flag and the lists are declared after _thread
        // and must exist before run() reads them.
        _thread = std::thread([this] { run(); });
    }

    ~Worker() {
        if (!_multi) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        curl_multi_wakeup(_multi);
        // Must not be reached from a completion on the worker thread, which would then be joining
        // itself.
        _thread.join();
        for (auto& transfer : _active) {
            // Each easy handle has to leave the multi handle before its Transfer cleans it up, and
            // the multi handle goes last.
            curl_multi_remove_handle(_multi, transfer->easy);
        }
        _active.clear();
        curl_multi_cleanup(_multi);
    }

    void enqueue(std::unique_ptr<Transfer> transfer) {
        if (!_multi) {
            fail(*transfer);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _queued.push_back(std::move(transfer));
        }
        curl_multi_wakeup(_multi);
    }

private:
    void run() {
        while (takeQueued()) {
            int running = 0;
            curl_multi_perform(_multi, &running);
            completeFinished();
            // A wake-up sent before this call is not lost: the poll then returns at once, so a
            // request queued during the steps above waits for no time-out.
            curl_multi_poll(_multi, nullptr, 0, kPollMillis, nullptr);
        }
    }

    // False once the transport is stopping.
    bool takeQueued() {
        std::vector<std::unique_ptr<Transfer>> queued;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) {
                return false;
            }
            // Taken out in one swap so that start() runs without the mutex; a completion called
            // from fail() may then send again without deadlocking.
            queued.swap(_queued);
        }
        for (auto& transfer : queued) {
            start(std::move(transfer));
        }
        return true;
    }

    void start(std::unique_ptr<Transfer> transfer) {
        // Only a transfer curl accepted enters _active; a failed one is answered here and freed on
        // return.
        if (!transfer->prepare() || curl_multi_add_handle(_multi, transfer->easy) != CURLM_OK) {
            fail(*transfer);
            return;
        }
        _active.push_back(std::move(transfer));
    }

    static void fail(Transfer& transfer) {
        log("http: could not start a transfer to %s", transfer.request.url.c_str());
        HttpTransport::Reply reply;
        reply.transportError = "could not start the transfer";
        transfer.done(std::move(reply));
    }

    void completeFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            // The message is no longer valid after this call, which is why the handle and result
            // were copied first.
            curl_multi_remove_handle(_multi, easy);
            std::unique_ptr<Transfer> transfer = release(easy);
            if (transfer) {
                transfer->done(transfer->finish(code));
            }
        }
    }

    std::unique_ptr<Transfer> release(CURL* easy) {
        for (auto it = _active.begin(); it != _active.end(); ++it) {
            if ((*it)->easy == easy) {
                std::unique_ptr<Transfer> transfer = std::move(*it);
                _active.erase(it);
                return transfer;
            }
        }
        return nullptr;
    }

    CURLM* _multi;
    std::thread _thread;
    std::mutex _mutex;
    // Guarded by _mutex, as is _queued.
    bool _stopping = false;
    std::vector<std::unique_ptr<Transfer>> _queued;
    // Touched by the worker thread only, and by the destructor once it has joined.
    std::vector<std::unique_ptr<Transfer>> _active;
};

CurlHttpTransport::CurlHttpTransport() {
    // Has to precede the Worker, whose constructor already calls into curl.
    initCurlOnce();
    _worker = std::make_unique<Worker>();
}

CurlHttpTransport::~CurlHttpTransport() = default;

void CurlHttpTransport::send(Request request, Completion done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    _worker->enqueue(std::move(transfer));
}

}  // namespace engine
