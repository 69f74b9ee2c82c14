#pragma once

#include <string>

namespace engine::testing {

// A fresh folder that FileUtils uses as its writable path while this object lives; the
// folder and everything in it are removed afterwards.
class TempWritableDir {
public:
    TempWritableDir();
    ~TempWritableDir();
    TempWritableDir(const TempWritableDir&) = delete;
    TempWritableDir& operator=(const TempWritableDir&) = delete;

    // Ends in '/'; "" when no folder could be made.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace engine::testing
