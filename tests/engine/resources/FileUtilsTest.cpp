/*
 * Checks how file names turn into paths and where file contents come from. Files can sit in an
 * in-memory overlay, filled through MemoryFiles, or on disk under the asset root, and the overlay
 * is consulted first. Search paths are tried in order before the root itself. The later tests
 * cover the writable folder, which is created when it is asked for, and writing to real files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/FileUtils.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"

using engine::FileUtils;
using engine::testing::MemoryFiles;

namespace {

// The result of stat is tested first because info is not filled in when the path does not exist.
bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

class FileUtilsTest : public engine::testing::EngineTest {
protected:
    FileUtils* files() { return FileUtils::getInstance(); }
    // A fresh folder on disk to serve as the asset root.
    std::string diskRoot() {
        // getWritablePath has already made its folder and ends in a slash, so mkdir only has to
        // add the last level.
        const std::string root = files()->getWritablePath() + "assets/";
        mkdir(root.c_str(), 0755);
        files()->setAssetRoot(root);
        return root;
    }
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBeforeTheRoot) {
    const std::string& root = files()->getAssetRoot();
    MemoryFiles::add("a.txt", std::string("root"));
    MemoryFiles::add("hd/a.txt", std::string("hd"));
    MemoryFiles::add("sd/b.txt", std::string("sd"));

    EXPECT_EQ(files()->fullPathForFilename("a.txt"), root + "a.txt");
    // Paths are accepted with or without a trailing slash. a.txt exists in both the root and hd,
    // and hd now wins; b.txt is missing from hd and is found in the second path.
    files()->setSearchPaths({"hd", "sd/"});
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), root + "hd/a.txt");
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "hd");
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "sd");
    // Passing true puts the path at the front, stored with its slash. a.txt is still read from hd
    // because sd has no such file, so the search moves on.
    files()->addSearchPath("sd", true);
    EXPECT_EQ(files()->getSearchPaths().front(), "sd/");
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "hd");
    // The leading dot and the doubled slash are cleaned away, which leaves hd/a.txt under the
    // root.
    EXPECT_EQ(files()->getStringFromFile("./hd//a.txt"), "hd");
}

TEST_F(FileUtilsTest, MissingFilesReadAsNothing) {
    EXPECT_EQ(files()->fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files()->fullPathForFilename(""), "");
    EXPECT_EQ(files()->fullPathForFilename("/no/such/file.png"), "");
    EXPECT_FALSE(files()->isFileExist("missing.png"));
    EXPECT_TRUE(files()->getDataFromFile("missing.png").empty());
    EXPECT_EQ(files()->getStringFromFile("missing.png"), "");
}

TEST_F(FileUtilsTest, ReadsTheDiskWhereTheOverlayHasNothing) {
    const std::string root = diskRoot();
    ASSERT_TRUE(files()->writeStringToFile("on disk", root + "level.txt"));
    ASSERT_TRUE(files()->writeStringToFile("disk b", root + "b.txt"));
    MemoryFiles::add("level.txt", std::string("in memory"));

    // The overlay hides a disk file at the same path, whether it is asked for by relative name or
    // by full path. Clearing the overlay lets the disk file show through again.
    EXPECT_EQ(files()->getStringFromFile("level.txt"), "in memory");
    EXPECT_EQ(files()->getStringFromFile(root + "level.txt"), "in memory");
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "disk b");
    MemoryFiles::clear();
    EXPECT_EQ(files()->getStringFromFile("level.txt"), "on disk");
    EXPECT_EQ(files()->fullPathForFilename(root + "level.txt"), root + "level.txt");
    EXPECT_FALSE(files()->isFileExist(""));
}

TEST_F(FileUtilsTest, AbsoluteSearchPathsAndOverlayNamesAreTakenAsTheyAre) {
    // An overlay name that begins with a slash is not placed under the asset root.
    MemoryFiles::add("/elsewhere/x.bin", std::vector<unsigned char>{0, 1, 2});
    files()->addSearchPath("/elsewhere");
    EXPECT_EQ(files()->fullPathForFilename("x.bin"), "/elsewhere/x.bin");
    EXPECT_EQ(files()->getDataFromFile("x.bin"), (std::vector<unsigned char>{0, 1, 2}));
}

TEST_F(FileUtilsTest, WritablePathIsMadeOnFirstUseAndWorksWithFopen) {
    const std::string base = files()->getWritablePath();
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.back(), '/');
    EXPECT_TRUE(isFolder(base));

    const std::string nested = base + "save/slot1";
    // Setting the path creates nothing. The next getWritablePath makes both missing levels, save
    // and slot1, and adds the trailing slash.
    files()->setWritablePath(nested);
    EXPECT_FALSE(isFolder(nested));
    const std::string path = files()->getWritablePath();
    EXPECT_EQ(path, nested + "/");
    EXPECT_TRUE(isFolder(path));

    // Plain fopen knows nothing of FileUtils, so this works only if the returned path is a real
    // folder on disk.
    FILE* file = std::fopen((path + "raw.dat").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("abc", file);
    std::fclose(file);
    EXPECT_EQ(files()->getStringFromFile(path + "raw.dat"), "abc");

    // A zero byte, 255 and a newline would show up any handling of the data as text.
    const std::vector<unsigned char> bytes = {0, 255, 10};
    ASSERT_TRUE(files()->writeDataToFile(bytes, path + "bytes.dat"));
    EXPECT_EQ(files()->getDataFromFile(path + "bytes.dat"), bytes);
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgDataHome) {
    // This is taken from the current instance before it is destroyed below, which keeps the new
    // data folder inside the test's own writable folder.
    const std::string dataHome = files()->getWritablePath() + "xdg";
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    // A new instance works out its default path again, so it sees the changed variable.
    FileUtils::destroyInstance();
    const std::string path = FileUtils::getInstance()->getWritablePath();
    // The variable belongs to the whole process, so it is restored before the checks. A null
    // pointer means it was not set at all, which is different from being set to nothing.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(path, dataHome + "/lumivar/");
    EXPECT_TRUE(isFolder(path));
}

TEST_F(FileUtilsTest, WritingWhereNoFolderExistsFailsWithALogLine) {
    // Writing does not create missing parent folders; only the writable folder itself is made on
    // demand.
    EXPECT_FALSE(files()->writeStringToFile("x", files()->getWritablePath() + "no/such/folder/f.txt"));
    EXPECT_TRUE(logCapture().contains("cannot write"));
}
