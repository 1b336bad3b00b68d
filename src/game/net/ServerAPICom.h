#pragma once

#include "game/data/FileData.h"
#include "platform/Date.h"
#include "platform/net/Fwd.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace net {

// The client of the learning platform's remote file service: lists, reads, saves and deletes the user's
// files through remote calls on the object "UserServerAPI" at the address of the configuration key
// "server-url". Results reach the callback between frames; a failed call is logged (without the address)
// and its callback is not called. Nothing is written on the device.
class ServerAPICom {
public:
    static constexpr const char* remoteObject = "UserServerAPI";

    using ResultCallback = std::function<void(const nlohmann::json& result)>;
    using FileDatasCallback = std::function<void(const std::vector<data::FileData>& files)>;

    ServerAPICom() = default;

    // Opens the connection to "server-url" ("null" when the key is missing), replacing any former one.
    static void Connect();
    // Drops the connection and every call still waiting.
    static void Close();
    [[nodiscard]] static bool connected();

    static void GetFileDatas(const std::vector<nlohmann::json>& list, ResultCallback callback);
    static void GetScenarioFileDatas(ResultCallback callback);
    static void GetTextFileDatas(ResultCallback callback);
    static void GetLastScenarioFileData(ResultCallback callback);
    static void SaveFile(const std::string& first, const std::string& second, ResultCallback callback);
    static void SaveFileVersion(const std::string& first, const std::string& second, const std::string& third,
                                bool flag, ResultCallback callback);
    static void DeleteFile(const std::string& name, ResultCallback callback);

    // A moment between 1 January 1970 and now, uniformly at random.
    [[nodiscard]] static platform::Date CreateRandomDate();
    // Four made-up files, given to the callback at once: no server is asked.
    static void GenerateFakeFileDatas(const FileDatasCallback& callback);

private:
    static void call(const std::string& method, nlohmann::json arguments, ResultCallback callback);
    static std::unique_ptr<platform::net::RemoteCallConnection>& m_connection();
};

} // namespace net
