#pragma once

#include <stdexcept>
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

}  // namespace server
