#pragma once
// A recording stand-in for the advertising tracker (register, login, create role, pay). Every call
// lands in SdkCallLog under "AdTracker".

#include <string>

namespace Platform::Sdk
{

class AdTracker
{
public:
    static void Init(const std::string& appKey, const std::string& channel);
    static void OnRegister(const std::string& account);
    static void OnLogin(const std::string& account);
    static void OnCreateRole(const std::string& roleName);
    static void OnPay(const std::string& account, const std::string& orderId, double amount,
                      const std::string& currency, const std::string& paymentType);

    AdTracker() = delete;
};

} // namespace Platform::Sdk
