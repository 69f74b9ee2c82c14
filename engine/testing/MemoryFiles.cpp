/*
 * Forwards to the FileUtils singleton, which holds the registrations; this class keeps no state,
 * so all callers share one set of files.
 */
#include "testing/MemoryFiles.h"

#include "resources/FileUtils.h"

namespace engine::testing {

void MemoryFiles::add(const std::string& path, const std::vector<unsigned char>& bytes) {
    FileUtils::getInstance()->addMemoryFile(path, bytes);
}

void MemoryFiles::add(const std::string& path, const std::string& text) {
    FileUtils::getInstance()->addMemoryFile(path, text);
}

void MemoryFiles::clear() { FileUtils::getInstance()->clearMemoryFiles(); }

}  // namespace engine::testing
