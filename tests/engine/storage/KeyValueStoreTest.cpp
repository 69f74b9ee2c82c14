/*
 * Checks that typed values set through the key-value store come back unchanged from its XML file.
 * Tests set values on the singleton, flush, wait for the write, destroy the instance and read
 * through a fresh one; others write the file by hand and look at what the getters make of it. The
 * file is read on first use, so hand-written text must be on the disk before the first getter
 * runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/FileUtils.h"
#include "storage/KeyValueStore.h"
#include "testing/EngineTest.h"

using engine::KeyValueStore;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A directory counts as existing too.
bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

class KeyValueStoreTest : public engine::testing::EngineTest {
protected:
    KeyValueStore* store() { return KeyValueStore::getInstance(); }

    // Stands for the end of the process: the next store() call gets a new instance that has to
    // read the file again.
    void restart() { KeyValueStore::destroyInstance(); }

    // flush() only hands the text over, so the result of the write is known once waitForWrites()
    // returns.
    bool flushed() {
        store()->flush();
        return store()->waitForWrites();
    }

    std::string storePath() const {
        return engine::FileUtils::getInstance()->getWritablePath() + KeyValueStore::kFileName;
    }
};

TEST_F(KeyValueStoreTest, FlushedValuesSurviveARestartExactly) {
    // Empty and blank-edged text, characters XML must escape, a line break and multi-byte UTF-8:
    // values a careless reader would trim or alter.
    const std::string strings[] = {"", " padded ", "  ", "a&b<c>\"d'", "line one\nline two", "f\xc3\xbc\xe2\x9c\x93"};
    store()->setBoolForKey("on", true);
    store()->setBoolForKey("off", false);
    store()->setIntegerForKey("min", INT_MIN);
    store()->setIntegerForKey("max", INT_MAX);
    store()->setFloatForKey("tenth", 0.1f);
    store()->setDoubleForKey("precise", 0.1);
    store()->setDoubleForKey("tiny", 1e-300);
    for (size_t i = 0; i < std::size(strings); ++i) {
        store()->setStringForKey("s" + std::to_string(i), strings[i]);
    }
    ASSERT_TRUE(flushed());
    restart();

    // The defaults are the opposite of the stored values, so a lost entry cannot pass for a kept
    // one.
    EXPECT_TRUE(store()->getBoolForKey("on", false));
    EXPECT_FALSE(store()->getBoolForKey("off", true));
    EXPECT_EQ(store()->getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store()->getIntegerForKey("max"), INT_MAX);
    // Compared exactly, not nearly: the text needs enough digits, up to 9 for a float and 17 for a
    // double, to give the same value back.
    EXPECT_EQ(store()->getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(store()->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(store()->getDoubleForKey("tiny"), 1e-300);
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store()->getStringForKey("s" + std::to_string(i), "default"), strings[i]) << "string " << i;
    }
}

TEST_F(KeyValueStoreTest, UnflushedChangesDieWithTheProcess) {
    store()->setIntegerForKey("level", 3);
    ASSERT_TRUE(flushed());
    store()->setIntegerForKey("level", 4);
    store()->setIntegerForKey("coins", 10);
    // The change shows in memory at once, though the file still holds 3.
    EXPECT_EQ(store()->getIntegerForKey("level"), 4);
    restart();
    EXPECT_EQ(store()->getIntegerForKey("level"), 3);
    EXPECT_EQ(store()->getIntegerForKey("coins", -1), -1);
}

TEST_F(KeyValueStoreTest, FileIsReadOnFirstUseAndHasTheStoreLayout) {
    EXPECT_FALSE(store()->isLoaded());
    // The entry without a key must not keep its neighbour from being read.
    writeFile(storePath(), "<store><entry key=\"level\">7</entry><entry>no key</entry></store>");
    EXPECT_EQ(store()->getIntegerForKey("level"), 7);
    EXPECT_TRUE(store()->isLoaded());
    EXPECT_EQ(store()->getPath(), storePath());

    store()->setStringForKey("name", "ann");
    ASSERT_TRUE(flushed());
    const std::string text = readFile(storePath());
    EXPECT_NE(text.find("<store>"), std::string::npos) << text;
    // The entry read from the file is written again beside the new one, so a flush keeps what was
    // loaded.
    EXPECT_NE(text.find("<entry key=\"level\">7</entry>"), std::string::npos) << text;
    EXPECT_NE(text.find("<entry key=\"name\">ann</entry>"), std::string::npos) << text;
}

TEST_F(KeyValueStoreTest, UnparsableValuesReadTheDefault) {
    writeFile(storePath(),
              "<store>"
              "<entry key=\"word\">abc</entry>"
              "<entry key=\"tail\">12abc</entry>"
              "<entry key=\"huge\">99999999999</entry>"
              "<entry key=\"fraction\">2.5</entry>"
              "<entry key=\"empty\"></entry>"
              "<entry key=\"yes\">yes</entry>"
              "<entry key=\"one\">1</entry>"
              "<entry key=\"overflow\">1e999</entry>"
              "<entry key=\"beyondFloat\">1e300</entry>"
              "<entry key=\"spaced\"> 42 </entry>"
              "</store>");
    // An integer must take up the whole text and fit an int: "12abc" has a tail, 99999999999 is
    // above 2147483647 and "2.5" has a fraction, so -1 comes back for them.
    EXPECT_EQ(store()->getIntegerForKey("word", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("tail", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("huge", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("fraction", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("empty", -1), -1);
    EXPECT_EQ(store()->getFloatForKey("word", 0.5f), 0.5f);
    EXPECT_EQ(store()->getFloatForKey("fraction", 0.5f), 2.5f);
    // 1e300 is beyond a float's largest value, about 3.4e38, but fits a double, so the same entry
    // gives the default here and its value two lines down.
    EXPECT_EQ(store()->getFloatForKey("beyondFloat", 0.5f), 0.5f);
    EXPECT_EQ(store()->getDoubleForKey("overflow", 0.5), 0.5);
    EXPECT_EQ(store()->getDoubleForKey("beyondFloat", 0.5), 1e300);
    // The default is true here and false for "1", so neither text is taken for the opposite value.
    EXPECT_TRUE(store()->getBoolForKey("yes", true));
    EXPECT_FALSE(store()->getBoolForKey("one", false));
    EXPECT_EQ(store()->getIntegerForKey("spaced", -1), 42);
    EXPECT_EQ(store()->getStringForKey("word", "x"), "abc");
    EXPECT_EQ(store()->getStringForKey("missing", "x"), "x");
}

TEST_F(KeyValueStoreTest, CorruptFileIsSetAsideAndReadsAsEmpty) {
    // XML cut off in the middle, well-formed XML with the wrong root, and bytes that are no XML.
    const std::string corruptions[] = {"<store><entry key=\"level\">7</entr",
                                       "<plist><entry key=\"level\">7</entry></plist>", "\x89PNG\r\n\x1a\n binary"};
    for (const std::string& corrupt : corruptions) {
        SCOPED_TRACE(corrupt);
        // The instance from the last round has already loaded its file; without a restart the new
        // text would not be read.
        restart();
        logCapture().clear();
        std::remove((storePath() + KeyValueStore::kCorruptSuffix).c_str());
        writeFile(storePath(), corrupt);

        EXPECT_EQ(store()->getIntegerForKey("level", -1), -1);
        // The file was moved, not copied, so its bytes are found under the suffixed name alone.
        EXPECT_FALSE(exists(storePath()));
        EXPECT_EQ(readFile(storePath() + KeyValueStore::kCorruptSuffix), corrupt);
        EXPECT_TRUE(logCapture().contains("store: " + storePath() + " is unreadable"));

        store()->setIntegerForKey("level", 2);
        ASSERT_TRUE(flushed());
        restart();
        EXPECT_EQ(store()->getIntegerForKey("level", -1), 2);
    }
}

TEST_F(KeyValueStoreTest, FlushReplacesTheFileByRenameNotInPlace) {
    store()->setIntegerForKey("level", 1);
    ASSERT_TRUE(flushed());
    const std::string before = readFile(storePath());
    const std::string oldLink = storePath() + ".old";
    // A hard link is a second name for the same file. Writing in place would change what the link
    // shows, while a rename gives the name to a new file and leaves the link on the old text.
    ASSERT_EQ(::link(storePath().c_str(), oldLink.c_str()), 0);

    store()->setIntegerForKey("level", 2);
    ASSERT_TRUE(flushed());
    EXPECT_EQ(readFile(oldLink), before) << "the old file was rewritten in place";
    EXPECT_NE(readFile(storePath()), before);
    EXPECT_FALSE(exists(storePath() + KeyValueStore::kTemporarySuffix));
    std::remove(oldLink.c_str());
}

TEST_F(KeyValueStoreTest, FailedFlushLeavesThePreviousFileWhole) {
    store()->setIntegerForKey("level", 1);
    ASSERT_TRUE(flushed());
    const std::string before = readFile(storePath());
    // A directory under the temporary file's name makes writing that file fail.
    const std::string blocker = storePath() + KeyValueStore::kTemporarySuffix;
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);

    store()->setIntegerForKey("level", 2);
    EXPECT_FALSE(flushed());
    EXPECT_EQ(readFile(storePath()), before);
    EXPECT_TRUE(logCapture().contains("keeps its previous contents"));
    ::rmdir(blocker.c_str());

    // Nothing is set again before this flush, so the level of 2 must have stayed in memory through
    // the failed write.
    ASSERT_TRUE(flushed());
    restart();
    EXPECT_EQ(store()->getIntegerForKey("level"), 2);
}

// Flushes hand their text to the store's writer and go on; the store's end still writes the
// last of them, so a flush is never lost to a quick restart.
TEST_F(KeyValueStoreTest, TheLastOfManyFlushesIsOnTheDiskAfterTheStoreEnds) {
    // No wait between the flushes, so writes may still be pending when the store is destroyed.
    for (int level = 1; level <= 50; ++level) {
        store()->setIntegerForKey("level", level);
        store()->flush();
    }
    restart();
    EXPECT_EQ(store()->getIntegerForKey("level"), 50);
    EXPECT_FALSE(exists(storePath() + KeyValueStore::kTemporarySuffix));
}
