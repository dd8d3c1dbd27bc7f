#pragma once

namespace VOQ::Log::Requests {

/// Asks for the log file's text, zlib-compressed and base64-encoded.
struct ZipLogsToBase64StringRequest {};

}  // namespace VOQ::Log::Requests
