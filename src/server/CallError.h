#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "protocol/BackendApi.h"

namespace server {

/// A call's refusal, answered to the client as it stands. Thrown before anything is
/// changed, or from inside a transaction that it rolls back.
class CallError : public std::runtime_error {
public:
    explicit CallError(protocol::ErrorBody body) : std::runtime_error(body.errorMessage), body_(std::move(body)) {}
    CallError(protocol::ErrorCode code, std::string message, protocol::ErrorDetails details = {})
        : CallError(protocol::MakeError(code, std::move(message), std::move(details))) {}

    const protocol::ErrorBody& Body() const { return body_; }

private:
    protocol::ErrorBody body_;
};

/// A request's body read as a `T`; InvalidRequest, saying which member is wrong, when it
/// does not read as one.
template <class T>
T ReadRequest(const protocol::Json& json) {
    try {
        return json.get<T>();
    } catch (const protocol::Json::exception& error) {
        throw CallError(protocol::ErrorCode::InvalidRequest, std::string("A member has the wrong type: ") + error.what());
    }
}

}  // namespace server
