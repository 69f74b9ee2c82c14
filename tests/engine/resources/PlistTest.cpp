/*
 * Checks that property list text is turned into Value trees, and that bad text gives an empty
 * result and a log line. Most tests wrap a small body with plist() and parse it from memory
 * through FileUtils; others go through a file in the overlay or call PlistParser directly. One
 * test writes a tree with PlistBuilder and expects the parser to give back an equal one.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/FileUtils.h"
#include "resources/PlistParser.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"
#include "testing/PlistBuilder.h"

using engine::FileUtils;
using engine::PlistParser;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::testing::MemoryFiles;
using engine::testing::PlistBuilder;

namespace {

// The body goes in as it is, without escaping or checking, so that callers can also build
// malformed documents.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// The length is passed along with the pointer, so empty text is a valid call with size 0.
ValueMap mapFrom(const std::string& text) { return FileUtils::getValueMapFromData(text.data(), text.size()); }

}  // namespace

class PlistTest : public engine::testing::EngineTest {};

TEST_F(PlistTest, ReadsEveryScalarKind) {
    // The big value does not fit in 32 bits, which is why it is read back as a double. The line
    // breaks and spaces inside the data element must be skipped before its base64 text is decoded.
    const ValueMap map =
        mapFrom(plist("<dict>"
                      "<key>count</key><integer>-42</integer>"
                      "<key>big</key><integer>5000000000</integer>"
                      "<key>speed</key><real>2.5e-1</real>"
                      "<key>on</key><true/>"
                      "<key>off</key><false/>"
                      "<key>name</key><string>a &amp; b</string>"
                      "<key>empty</key><string/>"
                      "<key>blob</key><data>\n  SGVs\n  bG8A/w==\n</data>"
                      "</dict>"));
    ASSERT_EQ(map.size(), 8u);
    EXPECT_EQ(map.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(map.at("count").asInt(), -42);
    EXPECT_DOUBLE_EQ(map.at("big").asDouble(), 5e9);
    EXPECT_DOUBLE_EQ(map.at("speed").asDouble(), 0.25);
    EXPECT_EQ(map.at("on").getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_FALSE(map.at("off").asBool());
    EXPECT_EQ(map.at("name").asString(), "a & b");
    EXPECT_EQ(map.at("empty").asString(), "");
    // Three base64 groups give 3 + 3 + 1 = 7 bytes, the last group being padded. The length is
    // spelled out because the zero byte would otherwise end the expected string after Hello.
    EXPECT_EQ(map.at("blob").asString(), std::string("Hello\0\xff", 7));
}

TEST_F(PlistTest, ReadsNestedContainers) {
    const ValueMap map =
        mapFrom(plist("<dict><key>outer</key><dict>"
                      "<key>list</key><array><integer>1</integer><array><string>deep</string></array><dict/></array>"
                      "</dict></dict>"));
    // This refers into map, so map has to stay alive while list is used.
    const ValueVector& list = map.at("outer").asValueMap().at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asValueVector().at(0).asString(), "deep");
    // An empty dict element still becomes a map, with no entries, and not a null value.
    EXPECT_EQ(list[2].getType(), Value::Type::MAP);
    EXPECT_TRUE(list[2].asValueMap().empty());
}

TEST_F(PlistTest, ReadsAnArrayOfDictsFromAFile) {
    MemoryFiles::add("config/tips.plist", plist("<array>"
                                                "<dict><key>id</key><integer>1</integer>"
                                                "<key>text</key><string>Jump twice</string></dict>"
                                                "<dict><key>id</key><integer>2</integer>"
                                                "<key>text</key><string>Mind the gap</string></dict>"
                                                "</array>"));
    const ValueVector tips = FileUtils::getInstance()->getValueVectorFromFile("config/tips.plist");
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[1].asValueMap().at("id").asInt(), 2);
    EXPECT_EQ(tips[1].asValueMap().at("text").asString(), "Mind the gap");
    // The root of this file is an array, so asking for a map gives an empty one and logs the
    // mismatch instead of converting.
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("config/tips.plist").empty());
    EXPECT_TRUE(logCapture().contains("not a dict"));
}

TEST_F(PlistTest, BuilderOutputReadsBack) {
    ValueMap inner;
    inner["x"] = Value(1.5);
    ValueMap root;
    root["flag"] = Value(true);
    root["n"] = Value(7);
    // Angle brackets have to be escaped by the builder and restored by the parser, or this text
    // would be read as an element.
    root["text"] = Value("<tag>");
    root["inner"] = Value(inner);
    root["list"] = Value(ValueVector{Value(1), Value("two")});
    EXPECT_EQ(mapFrom(PlistBuilder(root).text()), root);
}

TEST_F(PlistTest, MalformedInputGivesNothingAndALogLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The truncated case keeps 60 characters: 39 for the XML declaration with its newline and 21
    // for the opening plist tag, so the dict is lost entirely. The case malformed deep inside
    // shows that one error in a nested dict discards the whole document and not just that branch.
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "hello"},
        {"truncated", plist("<dict><key>a</key><integer>1</integer>").substr(0, 60)},
        {"unclosed dict", "<plist><dict><key>a</key><integer>1</integer></plist>"},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>x</string></dict>")},
        {"bad integer", plist("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"bad real", plist("<dict><key>a</key><real>fast</real></dict>")},
        {"bad base64", plist("<dict><key>a</key><data>ab$d</data></dict>")},
        {"unknown element", plist("<dict><key>a</key><colour>red</colour></dict>")},
        {"malformed deep inside", plist("<dict><key>a</key><array><dict><key>b</key></dict></array></dict>")},
        {"empty plist", plist("")},
    };
    for (const Case& c : cases) {
        // Clearing the log for each case keeps a line from an earlier one from satisfying the
        // check below.
        logCapture().clear();
        EXPECT_TRUE(mapFrom(c.text).empty()) << c.what;
        // The same text is also read as an array, so neither kind of root may return a partial
        // result.
        EXPECT_TRUE(FileUtils::getValueVectorFromData(c.text.data(), c.text.size()).empty()) << c.what;
        EXPECT_TRUE(logCapture().contains("plist:")) << c.what;
    }
}

TEST_F(PlistTest, RefusesAbsurdNesting) {
    std::string deep;
    // The tags are balanced, so depth is the only reason to refuse this text. A limit matters for
    // a parser that recurses, since each level would use more stack.
    for (int i = 0; i < 1000; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 1000; ++i) {
        deep += "</array>";
    }
    const std::string text = plist(deep);
    Value root;
    EXPECT_FALSE(PlistParser::parse(text.data(), text.size(), root));
    // On failure the output value is left null, with none of the levels already read.
    EXPECT_TRUE(root.isNull());
}

TEST_F(PlistTest, MissingFileGivesNothingAndALogLine) {
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("nowhere.plist").empty());
    // The log line has to name the file, since the empty map alone does not tell a missing file
    // from an empty one.
    EXPECT_TRUE(logCapture().contains("nowhere.plist"));
}
