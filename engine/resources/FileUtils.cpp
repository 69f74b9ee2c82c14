/*
 * Resolves file names to full paths, reads and writes files, and loads property lists. A relative
 * name is tried in each search path in order and then in the asset root, and at each place a file
 * held in memory wins over the disk. Writes skip this search: they take a full path and either
 * overwrite it directly or replace it through a synced temporary file. The paths and memory files
 * are shared by all callers without a lock.
 */
#include "resources/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "resources/PlistParser.h"

namespace engine {

namespace {

FileUtils* sFileUtils = nullptr;

#ifdef LUMIVAR_DEFAULT_ASSET_ROOT
const char* const kDefaultAssetRoot = LUMIVAR_DEFAULT_ASSET_ROOT;
#else
const char* const kDefaultAssetRoot = "assets/";
#endif
const char* const kAppFolder = "lumivar/";
const char* const kUserDataFolder = ".local/share/";
constexpr mode_t kFolderMode = 0755;
// As fopen creates files: the umask decides.
constexpr mode_t kFileMode = 0666;

std::string withTrailingSlash(const std::string& path) {
    // An empty path stays empty, since a slash would turn it into the file system's root.
    if (path.empty() || path.back() == '/') {
        return path;
    }
    return path + "/";
}

// Drops "./" parts and doubled slashes, so overlay names match however they were joined.
std::string normalized(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    size_t i = 0;
    while (i < path.size()) {
        // Matches only at the start of a part: "a/./b" becomes "a/b", while "a./b" is kept. In
        // "../a" the second dot follows a dot, so parent steps are kept and not resolved.
        if (path.compare(i, 2, "./") == 0 && (out.empty() || out.back() == '/')) {
            i += 2;
            continue;
        }
        // A leading slash is kept because the output is still empty then, so absolute paths stay
        // absolute.
        if (path[i] == '/' && !out.empty() && out.back() == '/') {
            ++i;
            continue;
        }
        out.push_back(path[i]);
        ++i;
    }
    return out;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    // stat() follows symbolic links, so a link to a regular file counts, while a folder does not.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool makeFolders(const std::string& path) {
    // Starts at 1 to skip the leading slash: "/a/b/" creates "/a" and then "/a/b". A last part
    // without a trailing slash is not created, so callers pass paths that end in one.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info;
    // EEXIST is accepted above even for a plain file, so the final check makes sure that a folder
    // is there.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset. With only HOME set to "/home/u", the result is
    // "/home/u/.local/share/lumivar/".
    if (dataHome && *dataHome) {
        return withTrailingSlash(dataHome) + kAppFolder;
    }
    const char* home = std::getenv("HOME");
    return withTrailingSlash(home && *home ? home : "/tmp") + kUserDataFolder + kAppFolder;
}

std::vector<unsigned char> readDisk(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // Callers get the same empty result for a file that cannot be opened and for one without
        // bytes.
        return bytes;
    }
    unsigned char buffer[4096];
    size_t read = 0;
    // A file of 5000 bytes arrives as 4096 and then 904; the next read returns 0 and ends the
    // loop.
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    std::fclose(file);
    return bytes;
}

bool writeDisk(const void* data, size_t size, const std::string& path) {
    // Opening truncates the file at once, so the old contents are lost even if the write then
    // fails. replaceDisk() keeps them until the new file is complete.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("files: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Zero bytes skip the call, as an empty vector may hand over a null pointer.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Closing flushes the buffer, so a full disk may show up only here. It runs after a failed
    // write too, so the handle is not leaked.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        log("files: writing %s failed", path.c_str());
        return false;
    }
    return true;
}

// False with errno set when the bytes could not all be written.
bool writeAll(int descriptor, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A return of 0 does not set errno, so an error is supplied for the caller's log line.
            errno = written == 0 ? EIO : errno;
            return false;
        }
        // write() may take only part of the data: if 6 of 10 bytes are accepted, the next round
        // sends the last 4.
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool writeDiskSynced(const void* data, size_t size, const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (descriptor < 0) {
        log("files: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    int error = 0;
    if (!writeAll(descriptor, static_cast<const unsigned char*>(data), size) || ::fsync(descriptor) != 0) {
        // Saved at once, because close() may overwrite errno.
        error = errno;
    }
    // The descriptor is closed in every case, but an earlier error is the one reported.
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        log("files: writing %s failed: %s", path.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

// A rename is only durable once the folder holding the entry is synced too. The new file is
// already in place when this fails, so a failure is only logged.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/b/a.txt" gives "/b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        log("files: cannot sync the folder %s: %s", folder.c_str(), std::strerror(errno));
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

// The new contents are complete and synced under the temporary name before the rename, so the
// target holds either the old file or the whole new one. Both paths must be on the same file
// system, or the rename fails. On failure the temporary file is removed and the target is left
// alone.
bool replaceDisk(const void* data, size_t size, const std::string& path, const std::string& temporaryPath) {
    if (!writeDiskSynced(data, size, temporaryPath)) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        log("files: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporaryPath.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!sFileUtils) {
        sFileUtils = new FileUtils();
    }
    return sFileUtils;
}

void FileUtils::destroyInstance() {
    delete sFileUtils;
    sFileUtils = nullptr;
}

FileUtils::FileUtils() : _assetRoot(withTrailingSlash(kDefaultAssetRoot)), _writablePath(defaultWritablePath()) {}

// With an empty root, relative names resolve against the process's working directory.
void FileUtils::setAssetRoot(const std::string& root) { _assetRoot = withTrailingSlash(root); }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string folder = withTrailingSlash(path);
    if (front) {
        // Earlier entries win the search, so a folder added at the front overrides those already
        // listed. Duplicates are not filtered out.
        _searchPaths.insert(_searchPaths.begin(), folder);
    } else {
        _searchPaths.push_back(folder);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string FileUtils::relativeToAssetRoot(const std::string& path) const {
    // The root's trailing slash keeps "assets2/a.png" from matching the root "assets/", while
    // "assets/a.png" becomes "a.png".
    if (!_assetRoot.empty() && path.compare(0, _assetRoot.size(), _assetRoot) == 0) {
        return path.substr(_assetRoot.size());
    }
    return path;
}

std::string FileUtils::searchFolder(const std::string& searchPath) const {
    return isAbsolutePath(searchPath) ? searchPath : _assetRoot + searchPath;
}

const std::vector<unsigned char>* FileUtils::findMemoryFile(const std::string& path) const {
    if (_memoryFiles.empty()) {
        return nullptr;
    }
    const std::string name = normalized(path);
    auto it = _memoryFiles.find(name);
    if (it == _memoryFiles.end()) {
        // The name is tried as given and then without the asset root, so a file added as "a.png"
        // is also found as "assets/a.png" when that is the root.
        it = _memoryFiles.find(relativeToAssetRoot(name));
    }
    // Points at the stored bytes themselves, so it must be used before the memory files change.
    return it == _memoryFiles.end() ? nullptr : &it->second;
}

bool FileUtils::isMemoryFile(const std::string& fullPath) const { return findMemoryFile(fullPath) != nullptr; }

bool FileUtils::existsAt(const std::string& fullPath) const {
    return findMemoryFile(fullPath) || isRegularFile(fullPath);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    // Absolute names bypass the search paths and come back exactly as given.
    if (isAbsolutePath(filename)) {
        return existsAt(filename) ? filename : "";
    }
    for (const std::string& searchPath : _searchPaths) {
        const std::string candidate = normalized(searchFolder(searchPath) + filename);
        // The first hit ends the search, so a search path can override a file in the asset root.
        if (existsAt(candidate)) {
            return candidate;
        }
    }
    const std::string inRoot = normalized(_assetRoot + filename);
    if (existsAt(inRoot)) {
        return inRoot;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) {
        return {};
    }
    // Memory has to be asked first, since the resolved path may have no file on disk.
    if (const auto* bytes = findMemoryFile(fullPath)) {
        return *bytes;
    }
    return readDisk(fullPath);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<unsigned char> bytes = getDataFromFile(filename);
    // Bytes are taken over unchanged, embedded nulls included, with no decoding.
    return std::string(bytes.begin(), bytes.end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeDisk(text.data(), text.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    return writeDisk(data.data(), data.size(), fullPath);
}

bool FileUtils::replaceFileWithString(const std::string& text, const std::string& fullPath,
                                      const std::string& temporaryPath) const {
    return replaceDisk(text.data(), text.size(), fullPath, temporaryPath);
}

bool FileUtils::replaceFileWithData(const std::vector<unsigned char>& data, const std::string& fullPath,
                                    const std::string& temporaryPath) const {
    return replaceDisk(data.data(), data.size(), fullPath, temporaryPath);
}

std::string FileUtils::getWritablePath() {
    if (!_writablePathReady) {
        // Only success is remembered: after a failure the next call tries to create the folder
        // again. The path is returned either way.
        _writablePathReady = makeFolders(_writablePath);
        if (!_writablePathReady) {
            log("files: cannot create the writable folder %s", _writablePath.c_str());
        }
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withTrailingSlash(path);
    // The new folder is created at the next getWritablePath(), not here.
    _writablePathReady = false;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::string text = getStringFromFile(filename);
    // A missing file and an empty one are treated alike: a log line and an empty result.
    if (text.empty()) {
        log("files: no property list %s", filename.c_str());
        return ValueMap();
    }
    return getValueMapFromData(text.data(), text.size());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    const std::string text = getStringFromFile(filename);
    if (text.empty()) {
        log("files: no property list %s", filename.c_str());
        return ValueVector();
    }
    return getValueVectorFromData(text.data(), text.size());
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) { return PlistParser::parseMap(data, size); }

ValueVector FileUtils::getValueVectorFromData(const char* data, size_t size) {
    return PlistParser::parseVector(data, size);
}

void FileUtils::addMemoryFile(const std::string& path, std::vector<unsigned char> bytes) {
    // Stored under the normalized name because lookups normalize too. A file added again under
    // that name replaces the earlier bytes.
    _memoryFiles[normalized(path)] = std::move(bytes);
}

void FileUtils::addMemoryFile(const std::string& path, const std::string& text) {
    addMemoryFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace engine
