#pragma once
// A recording stand-in for the aggregation channel SDK: its ten operations land in SdkCallLog under
// "AggregatorSdk" (never a token), and tests answer its callbacks through the registered listener. Like
// the SDK's own login screen, it can answer Login() itself with a given user: in the first frame of the
// running engine after the call, never inside it. Main thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Platform::Sdk
{

struct AggregatorUser
{
    std::string uid;
    std::string userName;
    std::string token;
    std::string errMsg;
};

struct AggregatorError
{
    std::string errMsg;
};

struct AggregatorPayResult
{
    std::string orderId;
    std::string cpOrderId;
    std::string extraParam;
};

struct AggregatorOrder
{
    std::string goodsID;
    std::string goodsName;
    std::string goodsDesc;
    std::string quantifier;
    std::string cpOrderID;
    std::string callbackUrl;
    std::string extrasParams;
    double price = 0;
    double amount = 0;
    int32_t count = 0;
};

struct AggregatorRole
{
    std::string serverName;
    std::string serverID;
    std::string gameRoleName;
    std::string gameRoleID;
    std::string gameRoleBalance;
    std::string vipLevel;
    std::string gameRoleLevel;
    std::string partyName;
    std::string roleCreateTime;
    std::string gameRoleGender;
    std::string gameRolePower;
    std::string partyId;
    std::string professionId;
    std::string profession;
    std::string partyRoleId;
    std::string partyRoleName;
    std::string friendlist;
};

// The SDK's callbacks; a record pointer is null when the SDK sends none.
class AggregatorListener
{
public:
    virtual ~AggregatorListener() = default;
    virtual void onExitSuccess() = 0;
    virtual void onInitFailed(const AggregatorError* error) = 0;
    virtual void onInitSuccess() = 0;
    virtual void onLoginFailed(const AggregatorError* error) = 0;
    virtual void onLoginSuccess(const AggregatorUser* user) = 0;
    virtual void onLogoutSuccess() = 0;
    virtual void onPayCancel(const AggregatorPayResult* result) = 0;
    virtual void onPayFailed(const AggregatorPayResult* result) = 0;
    virtual void onPaySuccess(const AggregatorPayResult* result) = 0;
    virtual void onSwitchAccountSuccess(const AggregatorUser* user) = 0;
};

class AggregatorSdk
{
public:
    static void SetListener(AggregatorListener* listener);
    static int32_t ChannelType();
    static void Login();
    static void Logout();
    static bool IsExitDialog();
    static void Exit();
    static void Pay(const AggregatorOrder& order, const AggregatorRole& role);
    static void CreateRole(const AggregatorRole& role);
    static void EnterGame(const AggregatorRole& role);
    static void UpdateRole(const AggregatorRole& role);

    // Tests: the registered listener, the answers of the two queries, the last order and role passed.
    static AggregatorListener* Listener();
    // The user every later Login() is answered with (onLoginSuccess); none: Login() waits for a test.
    static void SetLoginAnswer(std::optional<AggregatorUser> user);
    static void SetChannelType(int32_t type);
    static void SetExitDialog(bool shown);
    static std::optional<AggregatorOrder> LastOrder();
    static std::optional<AggregatorRole> LastRole();
    static void Reset();

    AggregatorSdk() = delete;
};

} // namespace Platform::Sdk
