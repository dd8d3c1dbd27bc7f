/*
 * Counts review resets and records prompts in the order they are shown; a reset adds to its count
 * and leaves the prompts recorded so far in place.
 */
#pragma once

#include <string>
#include <vector>

#include "core/StoreReviewService.h"

/// The desktop's review front: shows nothing and keeps the calls, for tests.
class RecordingStoreReviewService final : public StoreReviewService {
public:
    struct Prompt {
        std::string title;
        std::string message;
        bool alternativeStore = false;
    };

    void ResetReviewState() override { ++resetCount_; }
    void ShowReviewPrompt(std::string_view title, std::string_view message, bool alternativeStore) override {
        // Copies both texts, since the views need not outlive the call.
        prompts_.push_back({std::string(title), std::string(message), alternativeStore});
    }

    const std::vector<Prompt>& Prompts() const { return prompts_; }
    int ResetCount() const { return resetCount_; }

private:
    std::vector<Prompt> prompts_;
    int resetCount_ = 0;
};
