#pragma once
// A recording stand-in for the social share SDK: the share board for a set of platforms and the direct
// share to one, each recorded in SdkCallLog under "Share" (platforms by number). Each share waits
// until the test answers it with the platform the player chose, a status code and an error message;
// the answer calls the share's callback at once, on the caller's thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Sdk
{

class ShareSdk
{
public:
    using Callback = std::function<void(int32_t platform, int32_t status, const std::string& message)>;

    static void OpenShareBoard(const std::vector<int32_t>& platforms, const std::string& text,
                               const std::string& imagePath, const std::string& title,
                               const std::string& targetUrl, Callback callback);
    static void DirectShare(int32_t platform, const std::string& text, const std::string& imagePath,
                            const std::string& title, const std::string& targetUrl, Callback callback);

    // Test side: answers the oldest waiting share; false when none waits.
    static bool Answer(int32_t platform, int32_t status, const std::string& message);
    static size_t WaitingCount();
    // Forgets the waiting shares unanswered.
    static void Reset();

    ShareSdk() = delete;
};

} // namespace Platform::Sdk
