#pragma once

#include <string>

#include "core/log/requests/ZipLogsToBase64StringRequest.h"

namespace VOQ::Log::Responses {

struct ZipLogsToBase64StringResponse {
    std::string base64ZippedLogFile;  ///< empty when the log file could not be read
    Requests::ZipLogsToBase64StringRequest request;
};

}  // namespace VOQ::Log::Responses
