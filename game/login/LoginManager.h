#pragma once
// The account web service client: verification codes, registration, password reset, phone binding,
// phone login, login tokens, the bind check, the sub-package report and player suggestions. Each
// operation is built from the stored fields into an address and a form text and handed to the web
// request module; one is pending at a time and later ones wait in arrival order with their request
// fixed. Replies are parsed on the main thread and reported with GM LoginWebService.
//
// Form values are percent-encoded (UTF-8, or GB2312 where the service reads GB2312) and JSON values
// escaped; signatures run over the plain values. The form is posted as the body, to https addresses
// only (plain http only behind the development setting download.allow.http). Passwords, codes and
// tokens are never logged.
// Main thread, except the reply callback, which only hands the reply over.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/base/Singleton.h"

namespace Platform::Runtime
{
class BoxedDictionary;
} // namespace Platform::Runtime

namespace CorvaGame
{

// What the login manager asks of layers that are not built on it (the channel SDK, the own role).
struct LoginManagerHooks
{
    // The channel SDK's platform and user names. Empty: empty texts.
    std::function<std::string()> GetPlatformName;
    std::function<std::string()> GetUerName;
    // The channel SDK manager's OnRegisterAccountSuccess. Empty: nothing.
    std::function<void(const std::string& account)> OnRegisterAccountSuccess;
    // The own role's nickname, none without an own role. Empty: no own role.
    std::function<std::optional<std::string>()> OwnRoleNickName;

    // Class-wide; reset with the class-wide state.
    static LoginManagerHooks& Current();
};

class LoginManager : public CorvaFramework::Singleton<LoginManager>
{
public:
    enum class Operation : int32_t
    {
        None = 0,
        Register = 1,
        FindPassword = 2,
        BindPhoneNum = 3,
        ReqVeriCode = 4,
        LoginWithPhoneNum = 5,
        GetLoginToken = 6,
        CheckIsBindPhone = 7,
        ReqVeriCode3rd = 8,
        BindPhoneNum3rd = 9,
        SubPackageNotify = 10,
        SuggestionApi = 11,
    };

    enum class WebAddressType : int32_t
    {
        MainAddress = 0,
        RegisterParam = 1,
        SendVeriCodeParam = 2,
        FindPasswordParam = 3,
        BindPhoneNumParam = 4,
        LoginWithPhoneNumParam = 5,
        GetLoginTokenParam = 6,
        CheckIsBindPhoneParam = 7,
        ServerAddress3rd = 8,
        SendVeriCode3rdParam = 9,
        BindPhoneNum3rdParam = 10,
        SubPackageNotifyParam = 11,
        SuggestionApi = 12,
        SuggestionApiParam = 13,
        Count = 14,
    };

    // The signing key of the verification-code request (secret), and its shipped default.
    static constexpr std::string_view SignKeySetting = "login.web.sign.key";
    static constexpr std::string_view SignKeyDefault = "c4f1a7e2b9d05863f2a1c7e4b8d09a35";
    // The account service's address; when set it takes the place of the table's main address.
    static constexpr std::string_view AddressSetting = "login.web.address";

    LoginManager();

    const std::string& UserName() const { return m_UserName; }
    const std::string& LoginToken() const { return m_LoginToken; }
    bool CheckIsBindPhone() const { return m_IsBindPhone; }
    Operation CurOperation() const { return m_CurOperation; }
    int32_t RequestID() const { return m_RequestID; }
    // Requests waiting behind the pending one.
    size_t QueuedCount() const { return m_RequestChache.size(); }

    bool RequestVeriCode(const std::string& _UserName, const std::string& _PhoneNum, int32_t _Type);
    bool RequestVeriCode3rd(const std::string& _PhoneNum);
    bool RequestRegister(const std::string& _UserName, const std::string& _Password, int32_t _AccountType,
                         const std::string& _VeriCode);
    bool RequestFindPassword(const std::string& _UserName, const std::string& _Password,
                             const std::string& _VeriCode);
    bool RequestBindPhoneNum(const std::string& _UserName, const std::string& _Password,
                             const std::string& _PhoneNum, const std::string& _VeriCode);
    bool RequestBindPhoneNum3rd(const std::string& _PhoneNum, const std::string& _VeriCode);
    bool RequestLoginWithPhone(const std::string& _PhoneNum, const std::string& _VeriCode);
    bool RequestGetLoginToken();
    bool RequestRefreshLoginToken(const std::string& _PhoneNum, const std::string& _Token);
    void OnRequestBindState(const std::string& _UserName);
    bool RequestSuggestionApi(int32_t _Type, const std::string& _Title, const std::string& _Content,
                              const std::string& _QQ);
    bool RequestSubPackageNotify(const std::string& _AccountID);

    // Sends the operation, or queues it behind the pending one (false). False also for None and for
    // an operation whose address or parameter entry the configuration lacks (logged; nothing queued).
    bool RequestWeb(Operation operation);
    // The form text of the operation from the stored fields; none when its entry is missing.
    std::optional<std::string> GetOperationParam(Operation operation);
    // The address of the operation; none when its entry is missing.
    std::optional<std::string> AddMainAddress(Operation operation);
    // The reply on the main thread (the web request module's callback hands it over).
    void OnResponseWebOnMainThread(const std::string& text);

private:
    struct CachedRequest
    {
        Operation operation;
        std::string address;
        std::string param;
    };

    void OnInitWebParams();
    const std::string* Entry(WebAddressType type) const;
    void Send(Operation operation, const std::string& address, const std::string& param);
    void OnContinueWebRequest();
    void OnSuccess(const std::string& msg, const Platform::Runtime::BoxedDictionary& reply);
    void OnFailure(int32_t state, const std::string& msg);
    void StoreChannelUser();

    // The parts of the form text.
    void AppendGroup();
    void AppendValue(std::string_view name, const std::string& value);
    void AppendIfSet(std::string_view name, const std::string& value);
    void AppendGb2312(std::string_view name, const std::string& value);
    void AppendSubPackage();
    void AppendTid();
    // Also keeps the operator id, which the signature reads.
    void AppendOperatorId();
    void AppendSign(const std::string& plain);

    std::string MD5KEY;
    std::string m_UserName;
    std::string m_Password;
    std::string m_PhoneNum;
    std::string m_VeriCode;
    int32_t m_AppType = 0;
    bool m_IsAuthToken = true;
    std::string m_AuthToken;
    std::string m_LoginToken;
    std::string m_AgentID;
    int64_t m_TickCount = 0;
    uint32_t m_ZoneID = 0;
    std::string m_BusPara;
    int32_t m_AccountType = 0;
    int32_t m_SuggestionType = 0;
    std::string m_SuggestionTitle;
    std::string m_SuggestionContent;
    std::string m_QQ;
    Operation m_CurOperation = Operation::None;
    int32_t m_RequestID = -1;
    std::string m_StrBuf;
    std::map<WebAddressType, std::string> m_WebRequestParams;
    std::deque<CachedRequest> m_RequestChache;
    bool m_IsBindPhone = true;
    // Replies check it, since the web request module may answer after the instance is gone.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace CorvaGame
