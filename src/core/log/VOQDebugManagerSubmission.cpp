/*
 * Packs the log file for leaving the game: as a JSON post, a zip archive or base64 text. Each way
 * first calls SerializeLogs to bring the file up to date and then reads the file, not the queue.
 * SendLogs checks the address and packs the text before it starts Submit, a routine that posts,
 * polls for the reply and retries. Failures found before that start reach the error callback while
 * SendLogs is still running; later results come from the routine.
 */
#include <optional>
#include <string>

#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "core/log/LogRedactor.h"
#include "core/log/VOQDebug.h"
#include "core/log/VOQDebugManager.h"
#include "core/log/requests/LogsServiceSubmissionServerRequest.h"
#include "core/log/responses/LogsServiceSubmissionServerResponse.h"
#include "platform/base/DateTime.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/services/Http.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Compression.h"

namespace VOQ::Log {

using Requests::LogsServiceSubmissionRequest;
using Requests::LogsServiceSubmissionServerRequest;
using Responses::LogsServiceSubmissionResponse;
using Responses::LogsServiceSubmissionServerResponse;

// A caller must be ready for `errorCallback` to run before this returns, as the three early exits
// call it directly.
void VOQDebugManager::SendLogs(const LogsServiceSubmissionRequest& request, Callback successCallback, Callback errorCallback) {
    if (request.serviceURL.empty()) {
        VOQDebug::LogWarning("Logs: not sent, no address configured.");
        Answer(errorCallback, std::string(GameConfiguration::NO_ADDRESS_CONFIGURED), request);
        return;
    }
    if (!GameConfiguration::IsSecureAddress(request.serviceURL)) {
        VOQDebug::LogWarning("Logs: not sent, the service address is not https.");
        Answer(errorCallback, "the log service address is not https", request);
        return;
    }
    SerializeLogs();
    std::string logs;
    std::string error;
    if (!CompressLogFile(logs, error)) {
        VOQDebug::LogErrorFormat("Logs: not sent, the log file is unreadable - {0}", error);
        Answer(errorCallback, "the log file is unreadable: " + error, request);
        return;
    }
    platform::Log::Info("Logs: Serialized and sending logs now.");
    // The log text is packed once, here; lines captured while Submit is retrying are not part of
    // what it sends.
    submission_ =
        GetWorld().GetScheduler().Run(*this, Submit(request, std::move(logs), std::move(successCallback), std::move(errorCallback)));
}

// Failure shows only as an empty `logFilePath` in the response; the reason goes to the log.
Responses::ZipLogsToFileResponse VOQDebugManager::ZipLogs(const Requests::ZipLogsToFileRequest& request) {
    Responses::ZipLogsToFileResponse response{{}, request};
    SerializeLogs();
    const PersistentData& data = GetWorld().GetService<PersistentData>();
    std::string error;
    const std::string copyName = request.logFileName + ".txt";
    // Both paths are worked out before anything is written or removed, so a name that yields no
    // path leaves the folder as it was.
    const std::filesystem::path zipPath = data.PathOf(request.logFileName + ".zip", error);
    const std::filesystem::path copyPath = data.PathOf(copyName, error);
    std::string text;
    if (zipPath.empty() || copyPath.empty() || !platform::ReadFile(LogFilePath(), text, error)) {
        VOQDebug::LogErrorFormat("Logs: could not zip the log - {0}", error);
        return response;
    }
    std::error_code ignored;
    // Clears the archive of an earlier call with the same name, so that a failure below does not
    // leave an old one looking like the new result. An error in removing it is ignored.
    std::filesystem::remove(zipPath, ignored);
    // With `logFileName` "Log" the copy would be the log file itself, so that write is skipped and
    // only the archive is made. Otherwise the copy must succeed before zipping starts.
    if ((copyPath != LogFilePath() && !platform::WriteFileAtomically(copyPath, text, error)) ||
        !platform::WriteZipFile(zipPath, {{copyName, text}}, error)) {
        VOQDebug::LogErrorFormat("Logs: could not zip the log - {0}", error);
        return response;
    }
    response.logFilePath = zipPath.string();
    return response;
}

Responses::ZipLogsToBase64StringResponse VOQDebugManager::ZipLogs(const Requests::ZipLogsToBase64StringRequest& request) {
    Responses::ZipLogsToBase64StringResponse response{{}, request};
    SerializeLogs();
    std::string error;
    // CompressLogFile assigns its output only on success, so after a failure the text in the
    // response is still empty.
    if (!CompressLogFile(response.base64ZippedLogFile, error)) VOQDebug::LogErrorFormat("Logs: could not compress the log - {0}", error);
    return response;
}

bool VOQDebugManager::CompressLogFile(std::string& base64, std::string& error) const {
    const std::filesystem::path path = LogFilePath();
    if (path.empty()) {
        error = "no data folder";
        return false;
    }
    std::string text;
    if (!platform::ReadFile(path, text, error)) return false;
    // A file of exactly 67108864 bytes still passes; one byte more is refused before compression
    // and encoding begin.
    if (text.size() > MOST_LOG_FILE_BYTES) {
        error = "the log file is too large";
        return false;
    }
    // A previous run's file may hold a secret that this run only registered later.
    base64 = platform::Base64Encode(platform::Deflate(LogRedactor::Redact(std::move(text))));
    return true;
}

void VOQDebugManager::Answer(const Callback& callback, std::string errorMessage, const LogsServiceSubmissionRequest& request) {
    if (callback) callback(LogsServiceSubmissionResponse{std::move(errorMessage), request});
}

// Request, text and callbacks are taken by value because the routine is suspended and resumed
// after SendLogs has returned, when references to its arguments could be dangling.
platform::Routine VOQDebugManager::Submit(LogsServiceSubmissionRequest request, std::string logs, Callback successCallback,
                                          Callback errorCallback) {
    // The count is shared: a second submission restarts it for both.
    _remainingTryCount = TIMES_TO_RETRY_SEND_LOGS;
    VOQDebug::Log("Logs: Preparing request");
    std::string error = "no tries left";
    while (_remainingTryCount > 0) {
        // Counted down before the try, so the number logged on failure is the tries left: 3 after
        // the first failure, 0 after the fourth.
        --_remainingTryCount;
        // Built anew for each try, so the time stamp is that of the try while `logs` stays the
        // same.
        LogsServiceSubmissionServerRequest body;
        body.PopulateWithRequest(request);
        body.logs = logs;
        body.logFileTimeStamp = platform::Format(LOG_FILE_TIMESTAMP_FORMAT, platform::DateTime::UtcNow());

        // The reply outlives this routine's frame if the manager goes first.
        auto reply = std::make_shared<std::optional<platform::HttpResponse>>();
        platform::HttpRequest post;
        post.method = platform::HttpMethod::Post;
        post.url = request.serviceURL;
        post.headers = {{"Content-Type", "application/json"}};
        post.body = body.ToJSONString();
        // The callback shares ownership of `reply`; an optional without a value means that no
        // answer has come yet.
        post.onDone = [reply](const platform::HttpResponse& response) { *reply = response; };
        http_->Send(std::move(post));
        VOQDebug::Log("Logs: Sending request now.");
        while (!reply->has_value()) {
            co_await platform::Seconds(POLL_INTERVAL);
            http_->Poll();
        }

        const platform::HttpResponse& response = **reply;
        if (response.Ok()) {
            VOQDebug::Log("Logs submitted successfully");
            _remainingTryCount = 0;
            std::string readError;
            const auto answer = LogsServiceSubmissionServerResponse::FromJSONString(response.body, readError);
            // An unreadable answer is not retried: the post itself succeeded, and sending it again
            // could file the report twice.
            if (!answer) {
                VOQDebug::LogErrorFormat("Logs: Unreadable answer from the log service - {0}", readError);
                Answer(errorCallback, "unreadable answer from the log service: " + readError, request);
                co_return;
            }
            // The success callback also gets the service's own error message, so it has to look at
            // `errorMessage` to know whether the report was filed.
            Answer(successCallback, answer->errorMessage, request);
            co_return;
        }
        // A reply without error text is described by its status, such as "HTTP 503".
        error = response.error.empty() ? platform::Format("HTTP {0}", response.status) : response.error;
        VOQDebug::LogErrorFormat("Logs: Error submitting logs - {0} - Try: {1}", error, _remainingTryCount);
        // The wait follows the last try as well, so the error callback runs about 1 s after the
        // final failure.
        co_await platform::Seconds(RETRY_DELAY);
    }
    Answer(errorCallback, error, request);
}

}  // namespace VOQ::Log
