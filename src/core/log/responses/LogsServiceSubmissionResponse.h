#pragma once

#include <string>

#include "core/log/requests/LogsServiceSubmissionRequest.h"

namespace VOQ::Log::Responses {

/// How a submission ended, handed to the caller's callback: the service's error
/// message on success, or why it could not be sent, with the caller's request.
struct LogsServiceSubmissionResponse {
    std::string errorMessage;
    Requests::LogsServiceSubmissionRequest request;
};

}  // namespace VOQ::Log::Responses
