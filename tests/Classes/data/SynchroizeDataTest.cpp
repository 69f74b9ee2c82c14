/*
 * Checks what the game sends to its server and what each kind of reply does. A test sends a
 * request through sync() and either reads it back from the recorded requests or answers it with
 * replyNext or failNext. Replies are handled as frames go by, so stepFrames comes between an
 * answer and the checks on it. The effects are then read where they land: in the ranking list and
 * profile of user(), on the running scene, on the bridge, in the log or in the stored save.
 */
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FormFields.h"
#include "SaveFailure.h"
#include "SyncTest.h"
#include "hud/ResultLayer.h"
#include "hud/StrategyLayer.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "menus/StartScene.h"
#include "network/HttpClient.h"
#include "ui/VideoPlayer.h"
#include "worldmap/ChooseMapScene.h"

namespace {

const char* const kFormPrefix = "method=addUser&data=";

// Written out here rather than taken from the game, so a slip in the game's table shows.
std::vector<std::string> levelKeys() {
    const int levelsOfMap[] = {4, 5, 6, 4, 6, 5, 5, 6, 5, 8};
    std::vector<std::string> keys;
    for (int map = 1; map <= 10; ++map) {
        for (int level = 1; level <= levelsOfMap[map - 1]; ++level) {
            char key[24];
            // The map takes two digits and the level one, so the keys run from time011 to time108,
            // 54 in all.
            std::snprintf(key, sizeof(key), "time%02d%d", map, level);
            keys.push_back(key);
        }
    }
    return keys;
}

// rapidjson keeps members in the order of the text, so comparing these lists checks the order as
// well as the names.
std::vector<std::string> memberNames(const rapidjson::Value& object) {
    std::vector<std::string> names;
    for (const auto& member : object.GetObject()) {
        names.push_back(member.name.GetString());
    }
    return names;
}

// The plain Writer puts no blanks between tokens, which makes its output a yardstick for compact
// JSON.
std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// The name goes in without escaping, so it must hold no quotes or backslashes. The members left
// out let the tests see what the parser fills in.
std::string rankingEntry(const std::string& name, int score, int catType) {
    return "{\"id\":1,\"uid\":\"u-" + name + "\",\"name\":\"" + name + "\",\"score\":" + std::to_string(score) +
           ",\"catType\":" + std::to_string(catType) + "}";
}

}  // namespace

class SynchroizeDataTest : public SyncTest {
protected:
    // The decoded "data" field of the request sent i-th.
    std::string sentData(size_t i) {
        peer::FormFields form;
        // Parsing undoes the form encoding, so callers compare plain JSON. Asking for a request
        // that was never sent throws from at().
        EXPECT_TRUE(form.parse(httpTransport().requests().at(i).body));
        return form.get("data");
    }

    // The order matters: the check must be out before it can be answered, and the frame afterwards
    // lets the client act on the answer.
    void replyToCheck(long status, const std::string& body) {
        sync()->checkNetAd();
        httpTransport().replyNext(status, body);
        stepFrames(1);
    }

    size_t pauseListeners() {
        size_t count = 0;
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (engine::EventListener* listener :
             dispatcher->getActiveListeners(engine::EventListener::Type::TOUCH_ONE_BY_ONE)) {
            // A listener without a node is one added with a fixed priority; together with the
            // value -5 this picks out the ones a paused panel adds.
            count += listener->getAssociatedNode() == nullptr && listener->getFixedPriority() == -5 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SynchroizeDataTest, UploadIsOneCompactObjectWithItsMembersInOrder) {
    // Both settings are in place before the first request, whose address is compared below.
    setenv("LUMIVAR_SERVER_HOST", "game.lumivar.test", 1);
    setenv("LUMIVAR_SERVER_PORT", "9001", 1);
    ASSERT_TRUE(sync()->saveUser(sampleRecord("u1", "Mira", 40)));

    ASSERT_EQ(httpTransport().requests().size(), 1u);
    const auto& sent = httpTransport().requests()[0];
    EXPECT_EQ(sent.url, "http://game.lumivar.test:9001/HollavanServer/PellamService");
    EXPECT_EQ(sent.method, engine::HttpTransport::Method::POST);
    EXPECT_EQ(sent.tag, "saveUser");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(sent.body.rfind(kFormPrefix, 0), 0u);

    const std::string json = sentData(0);
    rapidjson::Document document;
    document.Parse(json.c_str());
    ASSERT_TRUE(document.IsObject()) << json;
    // The whole list is compared, so a member added to the upload, dropped or moved fails here
    // until the list is changed with it.
    EXPECT_EQ(memberNames(document), (std::vector<std::string>{"id",
                                                               "uid",
                                                               "name",
                                                               "email",
                                                               "upass",
                                                               "score",
                                                               "schedule",
                                                               "goldNum",
                                                               "cardNum",
                                                               "haveAD",
                                                               "catType",
                                                               "diamondNum",
                                                               "ballNum",
                                                               "strategyInfo",
                                                               "buyStrategyTimes",
                                                               "lastBuyStrategyTime",
                                                               "watchAdsTimes",
                                                               "lastWatchAdsTime",
                                                               "winRewardTimes",
                                                               "lastWinRewardTime",
                                                               "propsIds",
                                                               "gate",
                                                               "ball"}));
    // Both level tables open with the uid, followed by the 54 level keys in map order.
    std::vector<std::string> levelTable = {"uid"};
    for (const std::string& key : levelKeys()) {
        levelTable.push_back(key);
    }
    EXPECT_EQ(memberNames(document["gate"]), levelTable);
    EXPECT_EQ(memberNames(document["ball"]), levelTable);
    // Re-writing the parsed text compactly changes nothing: no blank between tokens.
    EXPECT_EQ(compact(document), json);
    EXPECT_EQ(json.rfind("{\"id\":1,\"uid\":\"u1\",\"name\":\"Mira\",\"email\":\" \",", 0), 0u);

    // Numbers must travel as JSON integers, not as quoted text.
    EXPECT_TRUE(document["score"].IsInt());
    EXPECT_EQ(document["score"].GetInt(), 40);
    EXPECT_EQ(compact(document["propsIds"]), "[1,11,103,121]");
    EXPECT_EQ(document["gate"]["time011"].GetInt(), 100);
    // The last level has index 53, so sampleRecord gave it 100 + 53 = 153 here and 53 % 4 = 1 in
    // the ball table.
    EXPECT_EQ(document["gate"]["time108"].GetInt(), 153);
    EXPECT_EQ(document["ball"]["time108"].GetInt(), 1);
}

TEST_F(SynchroizeDataTest, FormBodyDecodesBackToTheSameJson) {
    // The name gathers the characters that mean something in a form body: & and = split fields, %
    // starts an escape and + stands for a blank. Left as they are, they would change the data on
    // arrival.
    const MySqlite::UserData record = sampleRecord("u2", "a&b=c%d e+f 猫~", 5);
    sync()->saveUser(record);

    const std::string& body = httpTransport().requests().at(0).body;
    // The blank becomes a plus and the real plus becomes %2B, which keeps the two apart. The cat
    // is escaped as its three UTF-8 bytes.
    EXPECT_NE(body.find("%22name%22%3A%22a%26b%3Dc%25d+e%2Bf+%E7%8C%AB%7E%22"), std::string::npos) << body;
    // A raw quote, blank or non-ASCII byte anywhere in the body would be found here; & and = are
    // allowed as the separators of the form.
    EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*-._+%&="),
              std::string::npos);
    EXPECT_EQ(sentData(0), SynchroizeData::userDataToJson(record));
}

TEST(SynchroizeDataFormTest, EncodesFieldValuesAsFormData) {
    // Letters, digits and *-._ stay as they are and a blank becomes a plus. Any other byte becomes
    // % and two capital hex digits, with a leading zero for small values such as %01.
    const struct {
        const char* value;
        const char* encoded;
    } kCases[] = {
        {"AZaz09*-._", "AZaz09*-._"},         {"a b", "a+b"}, {"&=%+", "%26%3D%25%2B"}, {"~/:\"", "%7E%2F%3A%22"},
        {"\xe7\x8c\xab\x01", "%E7%8C%AB%01"}, {"", ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(SynchroizeData::encodeFormValue(c.value), c.encoded) << c.value;
    }
}

TEST_F(SynchroizeDataTest, EachRequestCarriesItsMethodDataAndTag) {
    // The order of these calls is the order of the rows in kExpected, which are matched by index.
    sync()->getUserTop("1");
    sync()->getUserByUid("u 7");
    sync()->checkNetAd();
    // Both checks send the same body to the same address, so only the tag tells their replies
    // apart.
    sync()->checkNetStrategy();
    // The device text goes out as the whole body, without a method field and without encoding,
    // since its = and & already separate fields.
    sync()->sendDeviceInfo("model=x&os=y");

    const struct {
        const char* body;
        const char* tag;
        const char* path;
    } kExpected[] = {
        {"method=userTop&data=1", "userTop", ":8066/HollavanServer/PellamService"},
        {"method=userInfo&data=u+7", "getUserByUid", ":8066/HollavanServer/PellamService"},
        {"method=checkNet", "checkNetAd", ":8066/HollavanServer/PellamService"},
        {"method=checkNet", "checkNetStrategy", ":8066/HollavanServer/PellamService"},
        {"model=x&os=y", "sendDeviceInfo", ":8066/HollavanServer/ReceiveService"},
    };
    const auto& sent = httpTransport().requests();
    ASSERT_EQ(sent.size(), 5u);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(kExpected[i].tag);
        EXPECT_EQ(sent[i].body, kExpected[i].body);
        EXPECT_EQ(sent[i].tag, kExpected[i].tag);
        const std::string path = kExpected[i].path;
        EXPECT_EQ(sent[i].url.rfind("http://", 0), 0u);
        // The subtraction below is unsigned and would wrap around for an address shorter than the
        // path. Only the start and the end are compared, which leaves the host open.
        ASSERT_GE(sent[i].url.size(), path.size());
        EXPECT_EQ(sent[i].url.substr(sent[i].url.size() - path.size()), path);
    }
}

TEST_F(SynchroizeDataTest, AnUnusablePortSettingKeepsTheGamePort) {
    // The text starts with digits, so a conversion that stops at the first other character would
    // accept it as port 80.
    setenv("LUMIVAR_SERVER_PORT", "80a", 1);
    sync()->checkNetAd();
    EXPECT_NE(httpTransport().requests().at(0).url.find(":8066/"), std::string::npos);
    EXPECT_TRUE(logCapture().contains("LUMIVAR_SERVER_PORT=80a is no port"));
}

TEST_F(SynchroizeDataTest, OnlyASingleCapitalAPassesTheVideoCheck) {
    const struct {
        const char* name;
        long status;
        std::string body;
        bool passes;
    } kCases[] = {
        {"A", 200, "A", true},
        {"A and a line feed", 200, "A\n", false},
        {"lower case", 200, "a", false},
        {"empty", 200, "", false},
        {"A and a space", 200, "A ", false},
        {"status 500", 500, "A", false},
        {"A and a NUL", 200, std::string("A\0", 2), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case leaves the toast and the panel of the case before it behind.
        runWithWaitPanel(StartScene::create());
        // The requests of earlier cases are forgotten, so the count below belongs to this reply
        // alone.
        bridge().clear();
        replyToCheck(c.status, c.body);
        EXPECT_EQ(videoRequests(), c.passes ? 1u : 0u);
        // The video's own report removes the panel after a pass; a failure removes it at once.
        EXPECT_EQ(waitPanelShown(), c.passes);
        EXPECT_EQ(toastShown(kNoNetworkText), !c.passes);
    }
}

TEST_F(SynchroizeDataTest, ATransportFailureOrTimeOutEndsTheWait) {
    runWithWaitPanel(StartScene::create());
    sync()->checkNetStrategy();
    const auto& sent = httpTransport().requests().at(0);
    // The client's own limits bound every check, so a silent server cannot keep the panel up.
    EXPECT_EQ(sent.connectTimeoutSeconds, engine::HttpClient::getInstance()->getTimeoutForConnect());
    EXPECT_EQ(sent.totalTimeoutSeconds, engine::HttpClient::getInstance()->getTimeoutForRead());
    // Two limits of zero would satisfy the comparisons above as well, so the limit must also be a
    // real one.
    EXPECT_GT(sent.totalTimeoutSeconds, 0);

    httpTransport().failNext("Operation timed out after 60000 milliseconds");
    stepFrames(1);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_TRUE(toastShown(kNoNetworkText));
    // The text of the transport error goes to the log, while the player sees only the general
    // no-network toast.
    EXPECT_TRUE(logCapture().contains("error buffer: Operation timed out after 60000 milliseconds"));
}

TEST_F(SynchroizeDataTest, APassedVideoCheckAsksForTheVideoFromThePanelsOfTheRunningScene) {
    // A map scene with its walkthrough panel.
    ChooseMapScene* map = runWithWaitPanel(ChooseMapScene::create(1));
    // On a map scene the walkthrough panel is looked up by tag 12; on a level it is tag 16, and
    // the result panel is tag 8.
    map->addChild(StrategyLayer::create(0, 2, 3), 12, 12);
    replyToCheck(200, "A");
    EXPECT_EQ(videoRequests(), 1u);
    // The pass pauses the panel, which shows as one fixed-priority touch listener.
    EXPECT_EQ(pauseListeners(), 1u);
    EXPECT_TRUE(waitPanelShown());

    // A level with both its walkthrough and its result panel: each is paused and asks once.
    bridge().clear();
    GameScene* level = runWithWaitPanel(BareGameScene::create());
    level->addChild(StrategyLayer::create(0, 2, 3), 16, 16);
    level->addChild(ResultLayer::create(2, 3, 40, 35, 2), 8, 8);
    replyToCheck(200, "A");
    // Two panels mean two requests, because each one asks for itself.
    EXPECT_EQ(videoRequests(), 2u);

    // The scene changed while the check was out, or the panel is not there: nothing happens.
    const struct {
        const char* name;
        // The scenes are made when their turn comes rather than all at once, so each is new when
        // it is run.
        std::function<engine::Scene*()> make;
    } kNothingToShow[] = {
        {"another scene", [] { return engine::Scene::create(); }},
        {"a map scene without its panel", [] { return ChooseMapScene::create(1); }},
        {"a level without panels", [] { return BareGameScene::create(); }},
    };
    for (const auto& c : kNothingToShow) {
        SCOPED_TRACE(c.name);
        bridge().clear();
        engine::Scene* scene = runWithWaitPanel(c.make());
        // A plain node under the tag of the walkthrough panel must be turned down by its type;
        // finding the tag is not enough.
        scene->addChild(engine::Node::create(), 12, 12);
        replyToCheck(200, "A");
        EXPECT_EQ(videoRequests(), 0u);
        // A passed check does not take the wait panel away, and with no video asked for, no report
        // follows to remove it.
        EXPECT_TRUE(waitPanelShown());
    }
}

TEST_F(SynchroizeDataTest, APassedWalkthroughCheckStreamsTheLevelVideoFromTheServer) {
    setenv("LUMIVAR_SERVER_HOST", "video.lumivar.test", 1);
    ChooseMapScene* map = ChooseMapScene::create(0);
    runScene(map);
    // The video panel puts up its wait panel and asks the server itself.
    auto* panel = StrategyLayer::create(StrategyLayer::kVideoMode, 3, 2);
    map->addChild(panel, 12, 12);
    EXPECT_TRUE(waitPanelShown());

    httpTransport().replyNext(200, "A");
    stepFrames(1);
    ASSERT_NE(panel->getVideoPlayer(), nullptr);
    // Only the host was set, so the address combines it with the default port 8066.
    EXPECT_EQ(panel->getVideoPlayer()->getURL(), "http://video.lumivar.test:8066/HollavanServer/strategy/3-2.mp4");
    EXPECT_TRUE(panel->getVideoPlayer()->isPlaying());
    // This video plays in the panel's own player, so nothing is asked of the bridge.
    EXPECT_EQ(videoRequests(), 0u);

    sync()->checkNetStrategy();
    // Any body other than A counts as a refusal, even with status 200: the wait ends and the toast
    // comes up.
    httpTransport().replyNext(200, "B");
    stepFrames(1);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_TRUE(toastShown(kNoNetworkText));
}

TEST_F(SynchroizeDataTest, RankingRepliesAppendTheirRecordsInReplyOrder) {
    MySqlite::UserData still;
    still.name = "still listed";
    // An entry already in the list shows that replies add to it and do not replace it.
    user()->rankList.push_back(still);

    sync()->getUserTop("1");
    // An empty array is a valid reply that adds nothing, so the list keeps its one entry.
    httpTransport().replyNext(200, "[]");
    stepFrames(1);
    EXPECT_EQ(user()->rankList.size(), 1u);

    sync()->getUserTop("1");
    httpTransport().replyNext(200, "[" + rankingEntry("Cleo", 900, 3) + "," + rankingEntry("Bo", 500, 1) + "," +
                                       rankingEntry("Ada", 20, 5) + "]");
    stepFrames(1);
    const auto& list = user()->rankList;
    // One entry from before and three from the reply make four, and the new ones keep the order in
    // which the server sent them.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "still listed");
    EXPECT_EQ(list[1].name, "Cleo");
    EXPECT_EQ(list[1].score, 900);
    EXPECT_EQ(list[1].catType, 3);
    EXPECT_EQ(list[1].uid, "u-Cleo");
    EXPECT_EQ(list[3].name, "Ada");
    EXPECT_EQ(list[3].catType, 5);
    EXPECT_TRUE(list[3].propsIds.empty());
}

TEST_F(SynchroizeDataTest, MalformedRankingRepliesAddOnlyTheObjectsTheyHold) {
    // A reply has to parse as a whole before anything is added: trailing text or a cut-off end
    // also loses the complete entry before it. In a valid array only the objects count, so the
    // mixed one with six elements adds one.
    const struct {
        const char* name;
        long status;
        std::string body;
        size_t added;
    } kCases[] = {
        {"no JSON", 200, "<html>busy</html>", 0},
        {"an object", 200, rankingEntry("Solo", 1, 1), 0},
        {"elements of other kinds", 200, "[1,\"x\",null,[],{\"name\":\"kept\"},true]", 1},
        {"trailing text", 200, "[" + rankingEntry("Late", 1, 1) + "] and more", 0},
        {"bytes with a NUL", 200, std::string("[\0{}]", 5), 0},
        {"nesting beyond any stack", 200, std::string(200000, '['), 0},
        {"a cut-off array", 200, "[" + rankingEntry("Cut", 1, 1) + ",{\"name\":", 0},
        {"status 500", 500, "[" + rankingEntry("Hidden", 1, 1) + "]", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Emptying the list first makes its size equal to what this reply added.
        user()->rankList.clear();
        sync()->getUserTop("1");
        httpTransport().replyNext(c.status, c.body);
        stepFrames(1);
        EXPECT_EQ(user()->rankList.size(), c.added);
    }
    EXPECT_TRUE(logCapture().contains("parse Json Error:--->"));
    // Failed ranking replies stay in the log; the no-network toast belongs to the video checks.
    EXPECT_FALSE(toastShown(kNoNetworkText));
}

TEST_F(SynchroizeDataTest, MissingOrMistypedMembersReadAsZeroAndEmpty) {
    // Values are not converted: the text "1" does not become 1, 12.5 is not rounded and true does
    // not count as 1. 99999999999 is above 2147483647, the largest 32-bit int, and reads as 0,
    // while -4 is a valid int and is kept.
    sync()->parseUserTop(
        "[{\"id\":\"1\",\"uid\":null,\"name\":7,\"score\":12.5,\"catType\":true,\"goldNum\":99999999999,"
        "\"diamondNum\":-4,\"lastWatchAdsTime\":[\"x\"]}]");
    ASSERT_EQ(user()->rankList.size(), 1u);
    const MySqlite::UserData& entry = user()->rankList[0];
    EXPECT_EQ(entry.id, 0);
    EXPECT_EQ(entry.uid, "");
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(entry.score, 0);
    EXPECT_EQ(entry.catType, 0);
    EXPECT_EQ(entry.goldNum, 0);
    EXPECT_EQ(entry.diamondNum, -4);
    EXPECT_EQ(entry.lastWatchAdsTime, "");
    // This member is not in the reply at all and ends up like a mistyped one.
    EXPECT_EQ(entry.schedule, "");
}

TEST_F(SynchroizeDataTest, SingleUserReplyReadsEveryMemberOfTheUpload) {
    // The quotes in the name must be escaped on writing and restored on reading, or the round trip
    // breaks.
    const MySqlite::UserData record = sampleRecord("u3", "Nyx \"the quick\"", 77);
    const MySqlite::UserData read = sync()->parseUserData(SynchroizeData::userDataToJson(record));
    // Comparing the JSON of both records covers every uploaded member in one step.
    EXPECT_EQ(SynchroizeData::userDataToJson(read), SynchroizeData::userDataToJson(record));

    // Elements of the wrong type are skipped one by one, leaving 1 and 4. A mistyped level reads
    // as 0 without harming its neighbours, and an array in place of the ball table leaves all its
    // levels at 0.
    const MySqlite::UserData odd = sync()->parseUserData(
        "{\"propsIds\":[1,\"2\",3.5,{},4],\"gate\":{\"uid\":5,\"time011\":7,\"time108\":\"8\"},\"ball\":[]}");
    EXPECT_EQ(odd.propsIds, (std::vector<int>{1, 4}));
    EXPECT_EQ(odd.gate.uid, "");
    EXPECT_EQ(odd.gate.values[0], 7);
    EXPECT_EQ(odd.gate.values[MySqlite::kLevelCount - 1], 0);
    EXPECT_EQ(odd.ball.values[0], 0);

    // When the text is not an object, the result is a blank record rather than an error, so
    // callers have to look at its fields.
    EXPECT_EQ(sync()->parseUserData("[]").uid, "");
    EXPECT_EQ(sync()->parseUserData("").uid, "");
}

TEST_F(SynchroizeDataTest, UploadRepliesOnlyReachTheStandardOutput) {
    sync()->saveUser(sampleRecord("u4", "Mira", 1));
    sync()->saveUser(sampleRecord("u4", "Mira", 2));
    sync()->saveUser(sampleRecord("u4", "Mira", 3));
    ASSERT_EQ(httpTransport().requests().size(), 3u);

    ::testing::internal::CaptureStdout();
    httpTransport().replyNext(200, "stored one");
    // The body looks like a ranking, but the request was tagged as an upload, so the list must
    // stay empty.
    httpTransport().replyNext(200, "[" + rankingEntry("NotARanking", 1, 1) + "]");
    httpTransport().failNext("Connection refused");
    // All three answers are handled within this one frame.
    stepFrames(1);
    // Fetching the text also ends the capture, so messages from the checks below reach the real
    // output again.
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_NE(printed.find("stored one\n"), std::string::npos);
    EXPECT_TRUE(user()->rankList.empty());
    EXPECT_FALSE(toastShown(kNoNetworkText));
    EXPECT_TRUE(logCapture().contains("error buffer: Connection refused"));
}

TEST_F(SynchroizeDataTest, ShareRewardPaysGoldForAFriendAndDiamondsForMomentsOnce) {
    createProfile();
    // The save is closed first, so reward has to open it for itself; the last check of the test
    // sees that it is closed again.
    closeBoth();
    const auto stored = [this](const char* column) {
        // Stored columns are scrambled, and a second pass of encryData brings back the plain
        // number.
        return MySqlite::encryData(
            querySql(DB_NAME, std::string("SELECT ") + column + " FROM t_qx_user WHERE id = 1").c_str());
    };

    user()->shareType = 0;
    sync()->reward();
    EXPECT_EQ(user()->gold, 100);
    EXPECT_EQ(stored("goldNum"), "100");

    user()->shareType = 1;
    // Only the first call pays: the diamonds stay at 5 and do not reach 10.
    sync()->reward();
    sync()->reward();
    EXPECT_EQ(user()->diamond, 5);
    EXPECT_EQ(stored("diamondNum"), "5");
    EXPECT_TRUE(user()->isShared());

    // Type 2 only leaves a log line, so the gold from the first share is unchanged.
    user()->shareType = 2;
    sync()->reward();
    EXPECT_TRUE(logCapture().contains("加入收藏"));
    EXPECT_EQ(user()->gold, 100);
    EXPECT_FALSE(db()->isSqliteOpen());
}

// The one-off moments reward counts as given only once its diamonds are stored: a refused save
// leaves it to be given by the next share.
TEST_F(SynchroizeDataTest, ShareRewardsTheSaveRefusesAreNotCounted) {
    createProfile();
    closeBoth();
    for (int shareType : {0, 1}) {
        SCOPED_TRACE(shareType);
        user()->shareType = shareType;
        // It must come after createProfile, which needs to write. It ends with each pass of the
        // loop, so the save accepts writes again for the share after the loop.
        RefusedWrites refused;
        sync()->reward();
        // The amounts in memory must not run ahead of the save, so a refused write leaves them at
        // 0 as well.
        EXPECT_EQ(user()->gold, 0);
        EXPECT_EQ(user()->diamond, 0);
        EXPECT_FALSE(user()->isShared());
    }
    user()->shareType = 1;
    sync()->reward();
    // The earlier refusal did not use up the reward, so this share still pays the full 5 diamonds
    // and only now counts as shared.
    EXPECT_EQ(user()->diamond, 5);
    EXPECT_TRUE(user()->isShared());
}
