/*
 * Fills the posted record from a caller's request and leaves the JSON conversion, in both
 * directions, to the `TextRecordJson` templates.
 */
#include "core/log/requests/LogsServiceSubmissionServerRequest.h"

#include "core/log/TextRecordJson.h"

namespace VOQ::Log::Requests {

std::string LogsServiceSubmissionServerRequest::ToJSONString() const {
    return TextRecordJson::ToJSONString(*this);
}

std::optional<LogsServiceSubmissionServerRequest> LogsServiceSubmissionServerRequest::FromJSONString(std::string_view text,
                                                                                                     std::string& error) {
    return TextRecordJson::FromJSONString<LogsServiceSubmissionServerRequest>(text, error);
}

// Leaves `logFileTimeStamp` and `logs` untouched; Submit sets both after this call and before
// ToJSONString.
void LogsServiceSubmissionServerRequest::PopulateWithRequest(const LogsServiceSubmissionRequest& request) {
    projectCode = request.projectCode;
    playerId = request.playerId;
    displayName = request.playerDisplayName;
    subject = request.subject;
    body = request.body;
}

}  // namespace VOQ::Log::Requests
