#pragma once

#include <string>
#include <vector>

#include "data/MySqlite.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The game's only client of the game server: form posts with the whole save after every
// change, the ranking list, and the connectivity checks before the rewarded and walkthrough
// videos. Replies are told apart by the tag of their request alone and run on the engine
// thread; a silent server ends in the failure path once the HTTP client gives up.
class SynchroizeData {
public:
    static SynchroizeData* getInstance();
    static void destroyInstance();

    // True once the request is handed to the HTTP client.
    bool saveUser(MySqlite::UserData record);
    // The reply appends to UserInfo::rankList; the list returned now is empty.
    std::vector<MySqlite::UserData> getUserTop(const std::string& data);
    MySqlite::UserData getUserByUid(const std::string& uid);
    // The caller has put a WaitLayer on the running scene with tag 1000.
    void checkNetAd();
    void checkNetStrategy();
    // The text is the whole body.
    void sendDeviceInfo(const std::string& text);

    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void parseUserTop(const std::string& text);
    MySqlite::UserData parseUserData(const std::string& text);
    void connectFail(const std::string& tag);
    void showAd();
    void showStrategy();
    // The share reward for the target in UserInfo::shareType.
    void reward();

    // The upload's JSON text, compact.
    static std::string userDataToJson(const MySqlite::UserData& record);
    // The application/x-www-form-urlencoded form of a field value.
    static std::string encodeFormValue(const std::string& value);

private:
    SynchroizeData() = default;

    static std::string formBody(const std::string& method);
    static std::string formBody(const std::string& method, const std::string& data);
    static void send(const std::string& path, const std::string& body, const char* tag);

    static SynchroizeData* syncData;
};
