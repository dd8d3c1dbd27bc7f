#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/VOQSingleton.h"
#include "core/log/requests/LogsServiceSubmissionRequest.h"
#include "core/log/requests/ZipLogsToBase64StringRequest.h"
#include "core/log/requests/ZipLogsToFileRequest.h"
#include "core/log/responses/LogsServiceSubmissionResponse.h"
#include "core/log/responses/ZipLogsToBase64StringResponse.h"
#include "core/log/responses/ZipLogsToFileResponse.h"
#include "platform/routines/Routine.h"

namespace platform {
class HttpClient;
struct LogMessage;
}  // namespace platform

namespace VOQ::Log {

/// Makes the game's log survive and travel.
///
/// While enabled it copies every message of the platform's log into `VOQDebug`'s
/// queue, an error, assertion or exception followed by its stack trace as one more
/// entry, with known secrets masked (`LogRedactor`). It keeps the queue in the text
/// file "Log.txt" of the data folder, one entry a line: on its first frame it puts the
/// previous run's lines in front of the queue and rewrites the file, then rewrites it
/// every `INTERVAL` s of game time and whenever the application is paused or quits.
///
/// `SendLogs` posts the log, zlib-compressed and base64-encoded inside a JSON record,
/// to the request's address, trying up to `TIMES_TO_RETRY_SEND_LOGS` times 1 s apart;
/// exactly one callback runs for every call, also when no address is configured, the
/// address is not secure, the log file cannot be read or the answer cannot be read.
/// Main thread, apart from the capture, which accepts messages from any thread.
class VOQDebugManager : public VOQSingleton<VOQDebugManager> {
public:
    using Callback = std::function<void(const Responses::LogsServiceSubmissionResponse&)>;

    static constexpr float INTERVAL = 60.f;  ///< s of game time between rewrites of the file
    static constexpr std::string_view LOG_FILE_NAME = "Log";
    static constexpr int TIMES_TO_RETRY_SEND_LOGS = 4;
    static constexpr std::string_view LOG_FILE_FORMAT = "{0}/{1}.txt";
    static constexpr std::string_view ZIPPED_LOG_FILE_FORMAT = "{0}/{1}.zip";
    static constexpr std::string_view LOG_FILE_TIMESTAMP_FORMAT = "{0:yyyyMMddHHmmss}";
    static constexpr double POLL_INTERVAL = 0.1;  ///< s between looks at a request in flight
    static constexpr double RETRY_DELAY = 1.0;    ///< s after a failed try
    /// Largest log file read back or sent, in bytes; a longer one counts as unreadable.
    static constexpr std::size_t MOST_LOG_FILE_BYTES = 64u * 1024u * 1024u;

    /// Queue limits by platform, in entries; set on the first frame.
    int standaloneWindowsPlatformLimit = 100000;
    int standaloneOSXPlatformLimit = 100000;
    int iOSPlatformLimit = 20000;
    int androidPlatformLimit = 20000;
    int defaultPlatformLimit = 100000;

    VOQDebugManager();
    ~VOQDebugManager() override;

    /// Either callback may be empty.
    void SendLogs(const Requests::LogsServiceSubmissionRequest& request, Callback successCallback, Callback errorCallback);
    /// Writes the log file and zips a copy named `logFileName` beside it.
    Responses::ZipLogsToFileResponse ZipLogs(const Requests::ZipLogsToFileRequest& request);
    /// Writes the log file and answers its compressed base64 text.
    Responses::ZipLogsToBase64StringResponse ZipLogs(const Requests::ZipLogsToBase64StringRequest& request);

    /// The log file; empty without a data folder.
    std::filesystem::path LogFilePath() const;
    /// Whether a submission is under way.
    bool IsSending() const { return submission_.IsRunning(); }
    /// The client that submissions go through (tests wait on it for news).
    platform::HttpClient& Http() { return *http_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Capture(const platform::LogMessage& message);
    void StartLogging();
    void SetPlatformLimit();
    void SerializeLogs();
    void DeserializeLogs();
    void StartPeriodicWrite();
    void StopPeriodicWrite();
    platform::Routine PeriodicWrite();
    /// The log file as compressed base64 text; false with a reason when unreadable.
    bool CompressLogFile(std::string& base64, std::string& error) const;
    platform::Routine Submit(Requests::LogsServiceSubmissionRequest request, std::string logs, Callback successCallback,
                             Callback errorCallback);
    static void Answer(const Callback& callback, std::string errorMessage, const Requests::LogsServiceSubmissionRequest& request);

    float _timer = 0.f;  ///< s since the last periodic write
    bool _initialized = false;
    std::mutex _threadLock;  ///< keeps a message and its stack trace adjacent
    int _remainingTryCount = 0;
    platform::RoutineHandle periodicWrite_;
    platform::RoutineHandle submission_;
    int listener_ = 0;  ///< the platform log listener; 0 while not capturing
    std::unique_ptr<platform::HttpClient> http_;
};

}  // namespace VOQ::Log
