#pragma once

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "core/log/requests/LogsServiceSubmissionServerRequest.h"

namespace VOQ::Log::Responses {

/// The service's JSON answer: its error message (empty when it filed the report) and
/// the request as it understood it.
struct LogsServiceSubmissionServerResponse {
    std::string errorMessage;
    Requests::LogsServiceSubmissionServerRequest request;

    std::string ToJSONString() const;
    /// Nothing, with a reason, for text that is not such an object.
    static std::optional<LogsServiceSubmissionServerResponse> FromJSONString(std::string_view text, std::string& error);
};

BOOST_DESCRIBE_STRUCT(LogsServiceSubmissionServerResponse, (), (errorMessage, request))

}  // namespace VOQ::Log::Responses
