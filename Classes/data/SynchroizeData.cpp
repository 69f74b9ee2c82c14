/*
 * Talks to the game server over HTTP: each operation builds a body, posts it under a tag and
 * returns at once. Replies come to onHttpRequestCompleted, which picks the handler by that tag.
 * User records travel as JSON written by userDataToJson and read by the parse methods, so both
 * sides must agree on key names. A network check that succeeds goes on to open an ad or a strategy
 * video on whatever scene runs by then. reward() stands apart from the network and credits a share
 * in the local database and in UserInfo.
 */
#include "data/SynchroizeData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cstdio>
#include <new>

#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/ServerAddress.h"
#include "hud/ResultLayer.h"
#include "hud/StrategyLayer.h"
#include "hud/WaitLayer.h"
#include "menus/StartScene.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "shop/AdviewAd.h"
#include "stage/GameScene.h"
#include "worldmap/ChooseMapScene.h"

using namespace engine;

namespace {

const char* const kServicePath = "HollavanServer/PellamService";
const char* const kReceivePath = "HollavanServer/ReceiveService";

const char* const kMethodAddUser = "addUser";
const char* const kMethodUserTop = "userTop";
const char* const kMethodUserInfo = "userInfo";
const char* const kMethodCheckNet = "checkNet";

// A tag travels with its request and is compared by content when the reply comes. checkNetAd and
// checkNetStrategy share one server method, so the tag alone tells which action to run.
const char* const kTagSaveUser = "saveUser";
const char* const kTagUserTop = "userTop";
const char* const kTagGetUserByUid = "getUserByUid";
const char* const kTagCheckNetAd = "checkNetAd";
const char* const kTagCheckNetStrategy = "checkNetStrategy";
const char* const kTagSendDeviceInfo = "sendDeviceInfo";

const char* const kServerReachable = "A";

constexpr int kNoNetworkTextId = 88;
constexpr int kWaitLayerTag = 1000;
constexpr int kMapStrategyTag = 12;
constexpr int kLevelStrategyTag = 16;
constexpr int kResultLayerTag = 8;

// Values of UserInfo::shareType that earn something; any other value makes reward() log a line and
// pay nothing.
enum ShareTarget { SHARE_FRIEND = 0, SHARE_MOMENTS = 1 };
constexpr int kFriendShareGold = 100;
constexpr int kMomentsShareDiamonds = 5;
const char* const kFavouritesLog = "加入收藏";

const char kFormHexDigits[] = "0123456789ABCDEF";

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;
using LevelValues = std::array<int, MySqlite::kLevelCount>;

void writeText(JsonWriter& writer, const char* key, const std::string& text) {
    writer.Key(key);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeNumber(JsonWriter& writer, const char* key, int value) {
    writer.Key(key);
    writer.Int(value);
}

// Nests one member per level under `key`, beside a uid of its own. readLevels takes its names from
// the same levelColumnName, so both sides follow a change to it.
void writeLevels(JsonWriter& writer, const char* key, const std::string& uid, const LevelValues& values) {
    writer.Key(key);
    writer.StartObject();
    writeText(writer, "uid", uid);
    for (int i = 0; i < MySqlite::kLevelCount; ++i) {
        writeNumber(writer, MySqlite::levelColumnName(i).c_str(), values[static_cast<size_t>(i)]);
    }
    writer.EndObject();
}

// A member that is missing or of another type reads as 0 or "", so no reply can break a read.
int readNumber(const rapidjson::Value& object, const char* key) {
    // operator[] would assert on an absent name; FindMember returns MemberEnd instead. IsInt
    // covers 32-bit integers, so 1.5 or 3000000000 reads as 0.
    const auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
}

std::string readText(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return std::string();
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

void readLevels(const rapidjson::Value& object, const char* key, std::string& uid, LevelValues& values) {
    const auto member = object.FindMember(key);
    // Without the table, uid and values keep what the caller put there; inside a table, a missing
    // level is set to 0.
    if (member == object.MemberEnd() || !member->value.IsObject()) {
        return;
    }
    uid = readText(member->value, "uid");
    for (int i = 0; i < MySqlite::kLevelCount; ++i) {
        values[static_cast<size_t>(i)] = readNumber(member->value, MySqlite::levelColumnName(i).c_str());
    }
}

void readPropsIds(const rapidjson::Value& object, std::vector<int>& ids) {
    const auto member = object.FindMember("propsIds");
    if (member == object.MemberEnd() || !member->value.IsArray()) {
        return;
    }
    for (const rapidjson::Value& id : member->value.GetArray()) {
        if (id.IsInt()) {
            ids.push_back(id.GetInt());
        }
    }
}

// The members a ranking entry carries: all but the item ids and the two level tables.
MySqlite::UserData readRecordHead(const rapidjson::Value& object) {
    MySqlite::UserData record;
    record.id = readNumber(object, "id");
    record.uid = readText(object, "uid");
    record.name = readText(object, "name");
    record.email = readText(object, "email");
    record.upass = readText(object, "upass");
    record.score = readNumber(object, "score");
    record.schedule = readText(object, "schedule");
    record.goldNum = readNumber(object, "goldNum");
    record.diamondNum = readNumber(object, "diamondNum");
    record.ballNum = readNumber(object, "ballNum");
    record.cardNum = readNumber(object, "cardNum");
    record.haveAD = readNumber(object, "haveAD");
    record.catType = readNumber(object, "catType");
    record.strategyInfo = readText(object, "strategyInfo");
    record.buyStrategyTimes = readNumber(object, "buyStrategyTimes");
    record.lastBuyStrategyTime = readText(object, "lastBuyStrategyTime");
    record.watchAdsTimes = readNumber(object, "watchAdsTimes");
    record.lastWatchAdsTime = readText(object, "lastWatchAdsTime");
    record.winRewardTimes = readNumber(object, "winRewardTimes");
    record.lastWinRewardTime = readText(object, "lastWinRewardTime");
    return record;
}

// Iterative, so that no nesting depth of a reply can exhaust the stack.
bool parseReply(rapidjson::Document& document, const std::string& text) {
    // The length is passed, so the text needs no terminator. An empty reply is a parse error too
    // and yields false.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        log("parse Json Error:--->%s", rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    return true;
}

bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <class T>
T* childOfRunningScene(int tag) {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene == nullptr ? nullptr : dynamic_cast<T*>(scene->getChildByTag(tag));
}

template <class SceneType>
StrategyLayer* strategyLayerOf(int tag) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // The scene type is tested first because the panel has a different tag in each kind of scene,
    // 12 on the map and 16 in a level, so a tag is looked up just where it belongs. A null scene
    // fails the cast as well.
    if (dynamic_cast<SceneType*>(scene) == nullptr) {
        return nullptr;
    }
    return dynamic_cast<StrategyLayer*>(scene->getChildByTag(tag));
}

}  // namespace

SynchroizeData* SynchroizeData::syncData = nullptr;

// Built on first use, and null if that allocation fails. After destroyInstance the next call
// builds a new one, and a reply still under way is then delivered to the new instance.
SynchroizeData* SynchroizeData::getInstance() {
    if (syncData == nullptr) {
        syncData = new (std::nothrow) SynchroizeData();
    }
    return syncData;
}

void SynchroizeData::destroyInstance() {
    delete syncData;
    syncData = nullptr;
}

std::string SynchroizeData::encodeFormValue(const std::string& value) {
    std::string encoded;
    encoded.reserve(value.size() * 3);
    for (const char byte : value) {
        // A plain char may be signed: 0xE5 would become negative and index outside the digit
        // table. As unsigned it splits into 14 and 5, giving "%E5".
        const auto c = static_cast<unsigned char>(byte);
        if (isAsciiAlphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kFormHexDigits[c >> 4];
            encoded += kFormHexDigits[c & 0x0F];
        }
    }
    return encoded;
}

std::string SynchroizeData::formBody(const std::string& method) { return "method=" + encodeFormValue(method); }

// Encoding the data turns '&' into %26 and '=' into %3D, so JSON or a name holding them stays one
// field.
std::string SynchroizeData::formBody(const std::string& method, const std::string& data) {
    return formBody(method) + "&data=" + encodeFormValue(data);
}

void SynchroizeData::send(const std::string& path, const std::string& body, const char* tag) {
    auto* request = new (std::nothrow) HttpRequest();
    if (request == nullptr) {
        log("no room for the %s request", tag);
        return;
    }
    request->setUrl(ServerAddress::url(path));
    request->setRequestType(HttpRequest::Type::POST);
    request->setRequestData(body.data(), body.size());
    request->setTag(tag);
    // Looked up at delivery, so a reply that outlives the instance finds nobody to call.
    request->setResponseCallback([](HttpClient* client, HttpResponse* response) {
        if (syncData != nullptr) {
            syncData->onHttpRequestCompleted(client, response);
        }
    });
    HttpClient::getInstance()->send(request);
    // Gives up this function's own reference, so the request must not be touched after this line.
    request->release();
}

// The key strings repeat those in readRecordHead, readPropsIds and parseUserData; a key renamed on
// one side reads back as 0 or empty with no error.
std::string SynchroizeData::userDataToJson(const MySqlite::UserData& record) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writeNumber(writer, "id", record.id);
    writeText(writer, "uid", record.uid);
    writeText(writer, "name", record.name);
    writeText(writer, "email", record.email);
    writeText(writer, "upass", record.upass);
    writeNumber(writer, "score", record.score);
    writeText(writer, "schedule", record.schedule);
    writeNumber(writer, "goldNum", record.goldNum);
    writeNumber(writer, "cardNum", record.cardNum);
    writeNumber(writer, "haveAD", record.haveAD);
    writeNumber(writer, "catType", record.catType);
    writeNumber(writer, "diamondNum", record.diamondNum);
    writeNumber(writer, "ballNum", record.ballNum);
    writeText(writer, "strategyInfo", record.strategyInfo);
    writeNumber(writer, "buyStrategyTimes", record.buyStrategyTimes);
    writeText(writer, "lastBuyStrategyTime", record.lastBuyStrategyTime);
    writeNumber(writer, "watchAdsTimes", record.watchAdsTimes);
    writeText(writer, "lastWatchAdsTime", record.lastWatchAdsTime);
    writeNumber(writer, "winRewardTimes", record.winRewardTimes);
    writeText(writer, "lastWinRewardTime", record.lastWinRewardTime);
    writer.Key("propsIds");
    writer.StartArray();
    for (const int id : record.propsIds) {
        writer.Int(id);
    }
    writer.EndArray();
    writeLevels(writer, "gate", record.gate.uid, record.gate.values);
    writeLevels(writer, "ball", record.ball.uid, record.ball.values);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// True says that the request was handed to send(), not that the server stored the record; the
// reply is merely printed later.
bool SynchroizeData::saveUser(MySqlite::UserData record) {
    send(kServicePath, formBody(kMethodAddUser, userDataToJson(record)), kTagSaveUser);
    return true;
}

// The returned list is empty because the ranking is not here yet: parseUserTop puts it into
// UserInfo::rankList when the reply arrives.
std::vector<MySqlite::UserData> SynchroizeData::getUserTop(const std::string& data) {
    send(kServicePath, formBody(kMethodUserTop, data), kTagUserTop);
    return {};
}

MySqlite::UserData SynchroizeData::getUserByUid(const std::string& uid) {
    send(kServicePath, formBody(kMethodUserInfo, uid), kTagGetUserByUid);
    return MySqlite::UserData();
}

void SynchroizeData::checkNetAd() { send(kServicePath, formBody(kMethodCheckNet), kTagCheckNetAd); }

void SynchroizeData::checkNetStrategy() { send(kServicePath, formBody(kMethodCheckNet), kTagCheckNetStrategy); }

// The text is the whole body, with no method field and no escaping added.
void SynchroizeData::sendDeviceInfo(const std::string& text) { send(kReceivePath, text, kTagSendDeviceInfo); }

void SynchroizeData::onHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    // A reply without its request gets an empty tag, which matches no branch below and which
    // connectFail ignores too.
    const std::string tag = response->getHttpRequest() != nullptr ? response->getHttpRequest()->getTag() : "";
    if (!response->isSucceed()) {
        log("error buffer: %s", response->getErrorBuffer());
        connectFail(tag);
        return;
    }
    const std::vector<char>& data = *response->getResponseData();
    const std::string text(data.begin(), data.end());

    if (tag == kTagGetUserByUid) {
        parseUserData(text);
    } else if (tag == kTagSaveUser) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    } else if (tag == kTagUserTop) {
        parseUserTop(text);
    } else if (tag == kTagCheckNetAd || tag == kTagCheckNetStrategy) {
        // A delivered reply is not enough: a body other than exactly "A", such as a login page put
        // in its place, counts as no connection.
        if (text != kServerReachable) {
            connectFail(tag);
        } else if (tag == kTagCheckNetAd) {
            showAd();
        } else {
            showStrategy();
        }
    }
}

void SynchroizeData::parseUserTop(const std::string& text) {
    rapidjson::Document document;
    if (!parseReply(document, text) || !document.IsArray()) {
        return;
    }
    std::vector<MySqlite::UserData> records;
    // Elements that are not objects are skipped. The records go behind those already in rankList,
    // so a second reply adds to the first.
    for (const rapidjson::Value& element : document.GetArray()) {
        if (element.IsObject()) {
            records.push_back(readRecordHead(element));
        }
    }
    UserInfo* user = UserInfo::getInstance();
    if (user == nullptr) {
        return;
    }
    user->rankList.insert(user->rankList.end(), records.begin(), records.end());
}

MySqlite::UserData SynchroizeData::parseUserData(const std::string& text) {
    rapidjson::Document document;
    if (!parseReply(document, text) || !document.IsObject()) {
        return MySqlite::UserData();
    }
    MySqlite::UserData record = readRecordHead(document);
    readPropsIds(document, record.propsIds);
    readLevels(document, "gate", record.gate.uid, record.gate.values);
    readLevels(document, "ball", record.ball.uid, record.ball.values);
    return record;
}

void SynchroizeData::connectFail(const std::string& tag) {
    // Just the two network checks show a message and remove the wait layer; a failed save or
    // ranking request ends with the log line.
    if (tag != kTagCheckNetAd && tag != kTagCheckNetStrategy) {
        return;
    }
    Global::showInfo(Global::readXml(kNoNetworkTextId));
    if (WaitLayer* wait = childOfRunningScene<WaitLayer>(kWaitLayerTag)) {
        wait->removeFromParent();
    }
}

// Looks at the scene running when the reply arrives, not the one that asked. Where a panel is open
// it is paused before the video is requested; with no matching scene or panel nothing happens.
void SynchroizeData::showAd() {
    if (dynamic_cast<StartScene*>(Director::getInstance()->getRunningScene()) != nullptr) {
        AdviewAd::requestVideo();
    }
    if (StrategyLayer* panel = strategyLayerOf<ChooseMapScene>(kMapStrategyTag)) {
        panel->pauseGame();
        AdviewAd::requestVideo();
    }
    if (StrategyLayer* panel = strategyLayerOf<GameScene>(kLevelStrategyTag)) {
        panel->pauseGame();
        AdviewAd::requestVideo();
    }
    // The result layer is sought inside a GameScene alone, since its tag is a bare number that
    // another scene's child could carry too.
    if (dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene()) != nullptr) {
        if (ResultLayer* result = childOfRunningScene<ResultLayer>(kResultLayerTag)) {
            result->pauseGame();
            AdviewAd::requestVideo();
        }
    }
}

// Each lookup is null unless its own scene type is running with the panel open, so a closed panel
// makes this do nothing.
void SynchroizeData::showStrategy() {
    if (StrategyLayer* panel = strategyLayerOf<ChooseMapScene>(kMapStrategyTag)) {
        panel->showVideo();
    }
    if (StrategyLayer* panel = strategyLayerOf<GameScene>(kLevelStrategyTag)) {
        panel->showVideo();
    }
}

void SynchroizeData::reward() {
    UserInfo* user = UserInfo::getInstance();
    MySqlite* database = MySqlite::getInstance();
    if (user == nullptr || database == nullptr) {
        return;
    }
    // Opened after the early return, so every path that opens the database reaches closeSqlite
    // below.
    database->openSqlite();
    if (user->shareType == SHARE_FRIEND) {
        const int gold = user->getGold() + kFriendShareGold;
        // Stored first, then copied to UserInfo: with 250 gold, 350 goes to the database, and a
        // failed write leaves 250 in memory as well.
        if (database->setGoldNum(gold)) {
            user->setGold(gold);
        }
    } else if (user->shareType == SHARE_MOMENTS) {
        // The one-off reward counts as given only once its diamonds are stored: a kill or a
        // failed write in between can at worst give it again, never lose it.
        const int diamonds = user->getDiamond() + kMomentsShareDiamonds;
        // isShared() is tested first, so a reward already given causes no database write. A failed
        // write leaves the flag unset, and the next share can still pay the 5 diamonds.
        if (!user->isShared() && database->setDiamondNum(diamonds)) {
            user->setDiamond(diamonds);
            user->setShared(true);
        }
    } else {
        log("%s", kFavouritesLog);
    }
    database->closeSqlite();
}
