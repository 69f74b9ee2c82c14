/*
 * Makes a uniquely named folder, points FileUtils at it and deletes it on destruction. An empty
 * path marks a failed creation: the writable path stays unchanged and nothing is deleted.
 */
#include "testing/TempWritableDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace engine::testing {

namespace {

const char* const kFolderTemplate = "lumivar-test-XXXXXX";

std::string temporaryRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string root = tmp && *tmp ? tmp : "/tmp";
    if (root.back() != '/') {
        root += '/';
    }
    return root;
}

}  // namespace

TempWritableDir::TempWritableDir() {
    const std::string pattern = temporaryRoot() + kFolderTemplate;
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        log("testing: cannot make a temporary writable folder");
        return;
    }
    _path = std::string(name.data()) + "/";
    FileUtils::getInstance()->setWritablePath(_path);
}

TempWritableDir::~TempWritableDir() {
    if (_path.empty()) {
        return;
    }
    // With an error code the removal reports file system errors without throwing from the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

}  // namespace engine::testing
