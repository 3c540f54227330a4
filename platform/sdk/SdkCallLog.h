#pragma once
// The one call log of the analytics, tracker and share SDK stand-ins: every call the client makes on
// them lands here in order, with its arguments as text (numbers in the runtime's invariant form), so a
// test sees the order across SDKs too. Tests clear it between cases. Any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Sdk
{

struct SdkCall
{
    std::string sdk;
    std::string method;
    std::vector<std::string> args;

    bool operator==(const SdkCall&) const = default;
    // "Sdk.Method(a,b)".
    std::string ToString() const;
};

class SdkCallLog
{
public:
    static void Record(std::string sdk, std::string method, std::vector<std::string> args = {});
    static std::vector<SdkCall> Calls();
    // Each call in ToString form.
    static std::vector<std::string> Lines();
    static void Clear();

    SdkCallLog() = delete;
};

// Number arguments as the log writes them.
std::string SdkArg(double value);
std::string SdkArg(int64_t value);
inline std::string SdkArg(int32_t value)
{
    return SdkArg(static_cast<int64_t>(value));
}

} // namespace Platform::Sdk
