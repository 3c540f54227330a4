#pragma once
// The log report upload: the basic information and a copy of the log file zipped, the archive's bytes
// in a JSON report signed with an MD5 digest of its main fields, posted over HTTPS to the report
// service. The answer is only logged, on the main thread. Main thread, except OnParparePayCallBack,
// which the web request worker calls.

#include <cstdint>
#include <string>

#include "framework/base/Singleton.h"

namespace CorvaGame
{

enum class MsgType : int32_t
{
    GetLog = 0,
};

class MsgReportManager : public CorvaFramework::Singleton<MsgReportManager>
{
public:
    static constexpr const char* GAME_TYPE = "Tavrel";
    static constexpr const char* ReportUrlSetting = "report.url";
    static constexpr const char* DefaultReportUrl = "https://report.example.com/stonewren/api/loginMsg.php";

    std::string PackReportMsgFolderName = "PackReportMsgFolder";

    void UploadMsgReport(MsgType type);
    void ParseSubmitMsg();
    void GenerateTypeInfo();
    void ParpareBaseLogInfo();
    std::string GetBaseInfo();
    void DoSubmitMsg();
    void OnSubmitEnd();
    void OnParparePayCallBack(const std::string& text);

    static std::string GetPersistentDataPath();
    static std::string GetTimeNow();
    static std::string GetHwid();
    static std::string GetDevice() { return "Android"; }
    static std::string GetDeviceType() { return "移动"; }
    static std::string GetOS();
    static std::string GetAgent();
    static std::string GetGroup();
    static int32_t GetAreaID();
    static int32_t GetType() { return 10001; }
    static int32_t GetSubType() { return 0; }
    std::string GetInfo() const { return m_Info; }
    static std::string GetVersion();
    static std::string GetErrorStack() { return "无"; }
    static std::string GetUserName();
    static std::string GetMainURL();

    // The report JSON of the given archive bytes and its signed text (tests and the upload).
    std::string BuildReport(const std::string& anner) const;
    static std::string SignText(const std::string& agent, int32_t areaId, const std::string& hwid,
                                const std::string& info, const std::string& group, const std::string& os);
    // The device model as it goes into the archive name: letters, digits, ".", "_" and "-" only.
    static std::string SafeModel(const std::string& model);

    const std::string& ZipName() const { return m_ZipName; }
    MsgType Type() const { return m_Type; }

private:
    void OnAnswerOnMainThread(const std::string& text);

    std::string m_ZipName;
    std::string m_Info;
    MsgType m_Type = MsgType::GetLog;
};

} // namespace CorvaGame
