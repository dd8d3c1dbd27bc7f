#pragma once

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "core/log/requests/LogsServiceSubmissionRequest.h"

namespace VOQ::Log::Requests {

/// The JSON body posted to the log-submission service: the caller's report, when the
/// log was taken (UTC, "yyyyMMddHHmmss") and the log itself, zlib-compressed and base64.
struct LogsServiceSubmissionServerRequest {
    std::string projectCode;
    std::string playerId;
    std::string displayName;
    std::string subject;
    std::string body;
    std::string logFileTimeStamp;
    std::string logs;

    /// One compact JSON object, members in the order above, every value a string.
    std::string ToJSONString() const;
    /// Nothing, with a reason, for text that is not such an object.
    static std::optional<LogsServiceSubmissionServerRequest> FromJSONString(std::string_view text, std::string& error);
    /// Copies the report fields; the address is no part of the body.
    void PopulateWithRequest(const LogsServiceSubmissionRequest& request);
};

BOOST_DESCRIBE_STRUCT(LogsServiceSubmissionServerRequest, (), (projectCode, playerId, displayName, subject, body, logFileTimeStamp, logs))

}  // namespace VOQ::Log::Requests
