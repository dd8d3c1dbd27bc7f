#pragma once

#include <string>

#include "core/log/requests/ZipLogsToFileRequest.h"

namespace VOQ::Log::Responses {

struct ZipLogsToFileResponse {
    std::string logFilePath;  ///< the zip archive; empty when it could not be made
    Requests::ZipLogsToFileRequest request;
};

}  // namespace VOQ::Log::Responses
