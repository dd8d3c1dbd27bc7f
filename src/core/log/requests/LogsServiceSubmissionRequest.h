#pragma once

#include <string>

namespace VOQ::Log::Requests {

/// What a caller asks the log-submission service to file: who sends, about what, and
/// where to (`serviceURL`, the full address; empty when none is configured).
struct LogsServiceSubmissionRequest {
    std::string projectCode;
    std::string serviceURL;
    std::string playerId;
    std::string playerDisplayName;
    std::string subject;
    std::string body;
};

}  // namespace VOQ::Log::Requests
