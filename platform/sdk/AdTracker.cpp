/*
 * Turns each tracker call into one SdkCallLog entry under the same method name, with the arguments
 * in parameter order. It keeps no state of its own, so the calls work in any order, and what was
 * tracked can be read back only from that log.
 */
#include "platform/sdk/AdTracker.h"

#include "platform/sdk/SdkCallLog.h"

namespace Platform::Sdk
{

void AdTracker::Init(const std::string& appKey, const std::string& channel)
{
    SdkCallLog::Record("AdTracker", "Init", {appKey, channel});
}

void AdTracker::OnRegister(const std::string& account)
{
    SdkCallLog::Record("AdTracker", "OnRegister", {account});
}

void AdTracker::OnLogin(const std::string& account)
{
    SdkCallLog::Record("AdTracker", "OnLogin", {account});
}

void AdTracker::OnCreateRole(const std::string& roleName)
{
    SdkCallLog::Record("AdTracker", "OnCreateRole", {roleName});
}

void AdTracker::OnPay(const std::string& account, const std::string& orderId, double amount,
                      const std::string& currency, const std::string& paymentType)
{
    // The log holds text only, so the amount goes through SdkArg, which gives every SDK's numbers
    // the same form.
    SdkCallLog::Record("AdTracker", "OnPay", {account, orderId, SdkArg(amount), currency, paymentType});
}

} // namespace Platform::Sdk
