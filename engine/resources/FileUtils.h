#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"

namespace engine {

// Finds, reads and writes the game's files. Relative names are looked up along the search
// paths, each taken relative to the asset root unless it is absolute, and finally in the
// asset root itself. Files added to the in-memory overlay are seen before the disk, under
// the name they were added with or that name below the asset root.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // A trailing '/' is added when missing.
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return _assetRoot; }

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // "" when the file is found nowhere; an absolute path is taken as it is.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);
    // The path with the asset root removed from its front, or the path itself.
    std::string relativeToAssetRoot(const std::string& path) const;

    // Empty when the file is missing.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // "" when the file is missing.
    std::string getStringFromFile(const std::string& filename) const;
    // Whether a full path names a file of the overlay.
    bool isMemoryFile(const std::string& fullPath) const;

    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    // Replace a file as a whole through a temporary file beside it: its bytes reach the disk
    // before the rename and the folder's entry after it, so neither a crash nor a power cut
    // leaves a partial or empty file. False, with the old file untouched and the temporary
    // removed, when the new file could not be written.
    bool replaceFileWithString(const std::string& text, const std::string& fullPath,
                               const std::string& temporaryPath) const;
    bool replaceFileWithData(const std::vector<unsigned char>& data, const std::string& fullPath,
                             const std::string& temporaryPath) const;

    // A real folder ending in '/', made on first use. The default lies in the user's data
    // folder ($XDG_DATA_HOME, else ~/.local/share).
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // Property lists; empty when the file is missing or malformed.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    static ValueMap getValueMapFromData(const char* data, size_t size);
    static ValueVector getValueVectorFromData(const char* data, size_t size);

    void addMemoryFile(const std::string& path, std::vector<unsigned char> bytes);
    void addMemoryFile(const std::string& path, const std::string& text);
    void clearMemoryFiles() { _memoryFiles.clear(); }

private:
    FileUtils();

    const std::vector<unsigned char>* findMemoryFile(const std::string& path) const;
    bool existsAt(const std::string& fullPath) const;
    std::string searchFolder(const std::string& searchPath) const;

    std::string _assetRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    bool _writablePathReady = false;
    std::unordered_map<std::string, std::vector<unsigned char>> _memoryFiles;
};

}  // namespace engine
