/*
 * Masks registered secrets through one process-wide list, which each operation reaches under the
 * same mutex. AddSecret keeps the list free of duplicates and sorted by falling length, and Redact
 * relies on that order. Text redacted before a secret is registered is not revisited.
 */
#include "core/log/LogRedactor.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace VOQ::Log {
namespace {

struct Secrets {
    std::mutex mutex;
    std::vector<std::string> values;  ///< longest first, so a secret inside another is masked with it
};

Secrets& TheSecrets() {
    static Secrets secrets;
    return secrets;
}

}  // namespace

bool LogRedactor::AddSecret(std::string_view secret) {
    if (secret.size() < MIN_SECRET_LENGTH) return false;
    Secrets& secrets = TheSecrets();
    std::lock_guard lock(secrets.mutex);
    if (std::find(secrets.values.begin(), secrets.values.end(), secret) == secrets.values.end()) {
        secrets.values.emplace_back(secret);
        // With "abcdefgh" and "abcdefghij" registered, the longer is masked first; the other order
        // would leave "<secret>ij".
        std::stable_sort(secrets.values.begin(), secrets.values.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    }
    return true;
}

void LogRedactor::RemoveSecret(std::string_view secret) {
    Secrets& secrets = TheSecrets();
    std::lock_guard lock(secrets.mutex);
    std::erase(secrets.values, secret);
}

void LogRedactor::RemoveAllSecrets() {
    Secrets& secrets = TheSecrets();
    std::lock_guard lock(secrets.mutex);
    secrets.values.clear();
}

std::string LogRedactor::Redact(std::string text) {
    Secrets& secrets = TheSecrets();
    std::lock_guard lock(secrets.mutex);
    // Each search resumes after the mask just written, so one pass per secret comes to an end.
    for (const std::string& secret : secrets.values)
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + MASK.size()))
            text.replace(at, secret.size(), MASK);
    return text;
}

}  // namespace VOQ::Log
