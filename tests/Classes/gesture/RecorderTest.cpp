/*
 * Checks that a list of points is written out as the source text of a function that builds the
 * same list again. The first tests call the writer directly with a path in the writable folder;
 * the last one records a stroke through a touch manager, whose file name is relative, so the test
 * works from inside that folder. Files are compared as whole texts, which also catches leftovers
 * of an earlier write.
 */
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "CTouchManagerFixtures.h"
#include "gesture/PathWriter.h"
#include "resources/FileUtils.h"

using DollarRecognizer::PathWriter;
using engine::Vec2;
using FingerRecognizer::Path2D;
using FingerRecognizer::Point2D;

namespace {

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, not a failure of its own.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Runs the test from another folder and comes back.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path) {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer)) {
            previous = buffer;
        }
        entered = chdir(path.c_str()) == 0;
    }
    ~WorkingDirectory() {
        // Goes back only when the folder was really changed and the old one is known, so a failed
        // change leaves the process where it was.
        if (entered && !previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }
    bool entered = false;

private:
    std::string previous;
};

}  // namespace

class RecorderTest : public GestureTest {
protected:
    std::string folder() const { return engine::FileUtils::getInstance()->getWritablePath(); }
};

TEST_F(RecorderTest, WritesABuilderWithSixSignificantDigits) {
    const std::string file = folder() + "Sample";
    // A stream's default precision is six significant digits: 512.3457 becomes 512.346 and 1234567
    // becomes 1.23457e+06.
    const Path2D points = {Point2D(422, 230), Point2D(230.5, 512.3457), Point2D(1234567, 0.00001), Point2D(-3, -0.5)};
    ASSERT_TRUE(PathWriter::writeToFile(points, file, "Sample"));
    EXPECT_EQ(readFile(file),
              "Path2D getGestureSample()\n"
              "{\n"
              "\tPath2D path;\n"
              "\tpath.push_back(Point2D(422,230));\n"
              "\tpath.push_back(Point2D(230.5,512.346));\n"
              "\tpath.push_back(Point2D(1.23457e+06,1e-05));\n"
              "\tpath.push_back(Point2D(-3,-0.5));\n"
              "\n"
              "\treturn path;\n"
              "}\n");
}

TEST_F(RecorderTest, EmptyListAndNameReplaceAnOlderFile) {
    const std::string file = folder() + "Empty";
    ASSERT_TRUE(PathWriter::writeToFile({Point2D(1, 2), Point2D(3, 4)}, file, "Old"));
    ASSERT_TRUE(PathWriter::writeToFile({}, file, ""));
    EXPECT_EQ(readFile(file), "Path2D getGesture()\n{\n\tPath2D path;\n\n\treturn path;\n}\n");
}

TEST_F(RecorderTest, FileThatCannotBeOpenedOrWrittenIsAFailure) {
    const std::string missing = folder() + "no/such/folder/Path";
    EXPECT_FALSE(PathWriter::writeToFile({Point2D(1, 2)}, missing, "X"));
    EXPECT_FALSE(exists(missing));
    // On Linux this device opens but refuses every write for lack of space, so the writer must
    // look at the stream after writing, not only after opening.
    if (exists("/dev/full")) {
        EXPECT_FALSE(PathWriter::writeToFile({Point2D(1, 2)}, "/dev/full", "X"));
    }
}

TEST_F(RecorderTest, ManagerWritesItsStrokeSoFarInViewCoordinates) {
    RecordingLayer* owner = RecordingLayer::create();
    scene()->addChild(owner);
    CTouchManager* manager = owner->addManager(CTouchManager::TOUCH_MAGIC);
    WorkingDirectory inFolder(folder());
    ASSERT_TRUE(inFolder.entered);

    // The first touch point is missing from the text below, and y is turned over: 1536 - 1436 =
    // 100 and 1536 - 1336 = 200.
    touches.began(0, Vec2(10, 1500));
    touches.moved(0, Vec2(20.25f, 1436));
    touches.moved(0, Vec2(30, 1336));
    manager->customTemplate();
    EXPECT_EQ(readFile("TimeBackRightPath"),
              "Path2D getGestureTimeBackRight()\n{\n\tPath2D path;\n"
              "\tpath.push_back(Point2D(20.25,100));\n\tpath.push_back(Point2D(30,200));\n"
              "\n\treturn path;\n}\n");

    clock().advance(150);
    // Once the stroke has ended its points are gone, and the file is replaced by a builder of an
    // empty list.
    touches.ended(0, Vec2(30, 1336));
    manager->customTemplate();
    EXPECT_EQ(readFile("TimeBackRightPath"),
              "Path2D getGestureTimeBackRight()\n{\n\tPath2D path;\n\n\treturn path;\n}\n");
}
