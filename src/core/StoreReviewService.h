#pragma once

#include <string_view>

/// The store's review prompt. Whether and how often the player sees it is the store's
/// decision. Main thread only.
class StoreReviewService {
public:
    virtual ~StoreReviewService() = default;
    /// Forgets what the store knows of earlier prompts (after an update).
    virtual void ResetReviewState() = 0;
    virtual void ShowReviewPrompt(std::string_view title, std::string_view message, bool alternativeStore) = 0;
};
