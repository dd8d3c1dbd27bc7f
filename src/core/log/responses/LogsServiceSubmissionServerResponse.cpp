/*
 * Passes the service's answer to and from JSON through the `TextRecordJson` templates.
 */
#include "core/log/responses/LogsServiceSubmissionServerResponse.h"

#include "core/log/TextRecordJson.h"

namespace VOQ::Log::Responses {

std::string LogsServiceSubmissionServerResponse::ToJSONString() const {
    return TextRecordJson::ToJSONString(*this);
}

// Submit parses the body of a successful reply with this; an empty result goes to the error
// callback together with `error`.
std::optional<LogsServiceSubmissionServerResponse> LogsServiceSubmissionServerResponse::FromJSONString(std::string_view text,
                                                                                                       std::string& error) {
    return TextRecordJson::FromJSONString<LogsServiceSubmissionServerResponse>(text, error);
}

}  // namespace VOQ::Log::Responses
