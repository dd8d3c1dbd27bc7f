#pragma once

#include <string>

namespace VOQ::Log::Requests {

/// Asks for a zipped copy of the log file.
struct ZipLogsToFileRequest {
    std::string logFileName;  ///< name in the data folder, without extension
};

}  // namespace VOQ::Log::Requests
