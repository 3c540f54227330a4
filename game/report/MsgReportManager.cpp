/*
 * Uploads the player's log: it writes a text about the device, server settings and role, zips it
 * with the log file, and posts the archive's bytes inside a signed JSON report. UploadMsgReport
 * drives the steps, which share m_Info and m_ZipName and so depend on their order:
 * ParpareBaseLogInfo makes the archive, DoSubmitMsg reads it into memory and queues the request,
 * and OnSubmitEnd deletes it without waiting for the answer. The answer reaches
 * OnParparePayCallBack on the worker thread and is handed to the main thread, where it is decoded
 * and logged.
 */
#include "game/report/MsgReportManager.h"

#include <any>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "framework/text/Utf16.h"
#include "framework/utility/GZipUtility.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/runtime/BoxedDictionary.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
namespace fs = std::filesystem;

namespace
{

// An absent table column prints as empty text, so the lines of the basic information keep their
// shape.
std::string Text(const std::optional<std::string>& value)
{
    return value.value_or(std::string());
}

// A text of the report as a JSON string in UTF-8, as the report service reads it: only the quote, the
// backslash and control characters are escaped (the serializer's own string form escapes everything
// beyond ASCII). Ill-formed bytes go out as U+FFFD, so the body is always UTF-8.
std::string Json(const std::string& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t at = 0; at < text.size();)
    {
        const CorvaFramework::Utf16::DecodedChar c = CorvaFramework::Utf16::DecodeAt(text, at);
        at += c.byteLength;
        switch (c.codePoint)
        {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\t':
            out += "\\t";
            break;
        default:
            if (c.codePoint < 0x20 || c.codePoint == 0x7F)
            {
                out += "\\u00";
                out += kHex[c.codePoint >> 4];
                out += kHex[c.codePoint & 0xF];
            }
            else
            {
                CorvaFramework::Utf16::AppendUtf8(out, c.codePoint);
            }
        }
    }
    out += '"';
    return out;
}

// A view without a copy, so the text must outlive it. In BuildReport the temporary from SignText
// lasts until the digest call has returned.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Removes the staging folder: a link is removed as a link, never followed.
void RemoveStaging(const fs::path& folder)
{
    std::error_code error;
    // Looks at the entry itself; the plain status call would report on a link's target and hide
    // that it is a link.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::exists(status))
    {
        return;
    }
    // A plain file in the folder's place is removed here too, so create_directories later finds
    // the name free.
    if (fs::is_symlink(status) || !fs::is_directory(status))
    {
        fs::remove(folder, error);
        return;
    }
    fs::remove_all(folder, error);
}

// Reports failure by its result and does not throw. A temporary file left by a failure goes with
// the staging folder, which ParpareBaseLogInfo clears at its end.
bool WriteFile(const fs::path& path, const std::string& text)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out)
        {
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

// The returned pointer comes from the holder, so the caller must keep the holder in scope for as
// long as it uses the row.
const OEMServerList* Oem(OEMServerListDataPool::Row& holder)
{
    holder = OEMServerListDataPool::Instance().Oem();
    return holder.get();
}

// The value is copied out before the holder goes. The fallback covers a missing row or value; a
// value that is present but empty is returned empty.
std::string OemValue(OEMServerList::BaseKey key, const std::string& fallback)
{
    OEMServerListDataPool::Row holder;
    const OEMServerList* oem = Oem(holder);
    const std::string* value = oem != nullptr ? oem->Value(key) : nullptr;
    return value != nullptr ? *value : fallback;
}

// Null until the client, the role manager and the own role exist, so callers have to check it.
Role* SelfRole()
{
    if (!Client::Exists())
    {
        return nullptr;
    }
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->Self() : nullptr;
}

} // namespace

// ---- Field sources -----------------------------------------------------------------------------------

std::string MsgReportManager::GetPersistentDataPath()
{
    std::string path = Platform::Engine::Application::PersistentDataPath();
    // Guarantees a closing separator so that callers can append a name directly; an empty path
    // becomes "/".
    if (path.empty() || (path.back() != '/' && path.back() != '\\'))
    {
        path += "/";
    }
    return path;
}

// Makes the time part of the archive name, for example "2019-3-14 9-5-7-42-1234". The numbers are
// not padded, and the time uses "-" because ":" is not allowed in file names on some systems. The
// random last part, 0 to 9999, keeps two names from the same millisecond apart in nearly every
// case.
std::string MsgReportManager::GetTimeNow()
{
    const Platform::Engine::LocalDateTime now = Platform::Engine::Time::LocalNow();
    std::random_device seed;
    std::mt19937 random(seed());
    const int part = std::uniform_int_distribution<int>(0, 9999)(random);
    return std::to_string(now.year) + "-" + std::to_string(now.month) + "-" + std::to_string(now.day) + " " +
           std::to_string(now.hour) + "-" + std::to_string(now.minute) + "-" + std::to_string(now.second) + "-" +
           std::to_string(now.millisecond) + "-" + std::to_string(part);
}

// Yields the local time, such as "2019-3-14 9:5:7", and no device identifier. It fills the
// report's hwid field and the time line of the basic information. The clock is read on every call,
// so code that needs the same value twice must keep it.
std::string MsgReportManager::GetHwid()
{
    const Platform::Engine::LocalDateTime now = Platform::Engine::Time::LocalNow();
    return std::to_string(now.year) + "-" + std::to_string(now.month) + "-" + std::to_string(now.day) + " " +
           std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" + std::to_string(now.second);
}

std::string MsgReportManager::GetOS()
{
    const Platform::Engine::SystemInfoValues info = Platform::Engine::SystemInfo::Values();
    return info.deviceModel + "," + info.operatingSystem;
}

std::string MsgReportManager::GetAgent()
{
    return OemValue(OEMServerList::BaseKey::config_agentid, "0");
}

std::string MsgReportManager::GetGroup()
{
    return OemValue(OEMServerList::BaseKey::config_groupid, "0");
}

int32_t MsgReportManager::GetAreaID()
{
    return static_cast<int32_t>(GameDataManager::Instance().AreaID());
}

std::string MsgReportManager::GetVersion()
{
    return BootConfigDataPool::Instance().GetClientVersion();
}

// Gives the text "nil" when there is no client, archive manager or user archive, so the report's
// user_name field is filled in those cases too.
std::string MsgReportManager::GetUserName()
{
    if (!Client::Exists())
    {
        return "nil";
    }
    ArchiverManager* archives = Managers::Archiver();
    UserArchiver* user = archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
    return user != nullptr ? user->GetAccount() : std::string("nil");
}

std::string MsgReportManager::GetMainURL()
{
    // The table row wins over the deployment setting, even when its value is empty. DoSubmitMsg
    // checks the resulting address before it sends anything.
    if (const auto row = FrameworkGlobalConfigDataPool::Instance().Get("MsgReportURL"))
    {
        return row->Value;
    }
    return CorvaFramework::DeploymentSettings::GetString(ReportUrlSetting, DefaultReportUrl);
}

// Other characters are dropped and not replaced: "SM-G9 (x)/1" becomes "SM-G9x1". Without slashes
// the model cannot add a folder level to the archive path. A name written wholly outside ASCII
// comes out empty.
std::string MsgReportManager::SafeModel(const std::string& model)
{
    std::string safe;
    for (char c : model)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
            c == '-')
        {
            safe += c;
        }
    }
    return safe;
}

// ---- The upload --------------------------------------------------------------------------------------

void MsgReportManager::UploadMsgReport(MsgType type)
{
    // The type is stored first because GenerateTypeInfo derives m_Info from it, and m_Info must be
    // set before BuildReport signs and sends it.
    m_Type = type;
    GenerateTypeInfo();
    ParseSubmitMsg();
}

// The archive has to exist before DoSubmitMsg reads it and may go once that returns, since the
// report then holds its bytes.
void MsgReportManager::ParseSubmitMsg()
{
    ParpareBaseLogInfo();
    DoSubmitMsg();
    OnSubmitEnd();
}

void MsgReportManager::GenerateTypeInfo()
{
    // A new MsgType value needs its own branch here; without one, m_Info would keep the text of
    // the previous upload.
    if (m_Type == MsgType::GetLog)
    {
        m_Info = "玩家日志";
    }
}

void MsgReportManager::ParpareBaseLogInfo()
{
    const fs::path base = GetPersistentDataPath();
    const fs::path staging = base / PackReportMsgFolderName;
    try
    {
        // Clears what an interrupted earlier run may have left, so that old files do not end up in
        // the new archive.
        RemoveStaging(staging);
        fs::create_directories(staging);
        if (!WriteFile(staging / "BaseInfo.txt", GetBaseInfo()))
        {
            // Jumps to the handler below, so no archive is made without the basic information.
            throw std::runtime_error("cannot write BaseInfo.txt");
        }
        std::error_code error;
        // A missing log file is no error: the archive then holds BaseInfo.txt alone.
        if (fs::is_regular_file(base / "log_content.log", error))
        {
            // The compression call takes one path, so the log is copied in beside BaseInfo.txt to
            // have both packed together.
            fs::copy_file(base / "log_content.log", staging / "log_content.log", fs::copy_options::overwrite_existing);
        }
        // The base folder ends in "/" and the name format adds one more: "…//lirsa_…".
        m_ZipName = GetPersistentDataPath() + "/lirsa_" + GetTimeNow() + "_" +
                    SafeModel(Platform::Engine::SystemInfo::Values().deviceModel) + ".zip";
        // The name is stored in m_ZipName before compression starts, so OnSubmitEnd can also
        // remove a partial archive if this call throws.
        CorvaFramework::GZipUtility::CompressionFileOrDir(staging.string(), m_ZipName);
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
    // Placed after the handler so that the staging folder is cleared after success and after a
    // caught failure alike.
    RemoveStaging(staging);
}

std::string MsgReportManager::GetBaseInfo()
{
    std::string text = ">>>>>>>>>>>> 基本信息 <<<<<<<<<<<<\n";
    text += "（时间：" + GetHwid() + "）\n";
    // The text grows piece by piece outside this block, so an exception from one of the sources
    // ends the gathering but keeps what was written before it.
    try
    {
        if (const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false))
        {
            text += "OEM下载地址：" + boot->OemUrl + "\n";
        }
        else
        {
            text += "bootData为空！\n";
        }
        OEMServerListDataPool::Row holder;
        const OEMServerList* oem = Oem(holder);
        if (oem == nullptr)
        {
            text += "oem为空！\n";
        }
        else
        {
            // Walks the keys by number up to and including config_soversion, so BaseKey must stay
            // free of gaps and BaseKeyNames must follow the same order. A key placed after
            // config_soversion would not be printed.
            for (size_t key = 0; key <= static_cast<size_t>(OEMServerList::BaseKey::config_soversion); ++key)
            {
                const std::string* value = oem->Value(static_cast<OEMServerList::BaseKey>(key));
                const std::string name = OEMServerList::BaseKeyNames[key];
                if (value != nullptr && !value->empty())
                {
                    text += "OEM " + name + " ：" + *value + "\n";
                }
            }
            for (const auto& group : oem->GroupsData)
            {
                text += "OEM 组信息，ID：" + Text(group.id) + ", 名称：" + Text(group.name) + "\n";
            }
            for (const auto& ip : oem->IPData)
            {
                std::string pairs;
                for (const auto& [host, port] : ip.ip_ports)
                {
                    // The separator goes before every pair but the first, giving for example "a:1;
                    // b:2".
                    pairs += (pairs.empty() ? "" : "; ") + host + ":" + port;
                }
                text += "OEM IP信息：" + Text(ip.id) + "，" + pairs + "\n";
            }
            // Groups are flattened to one line per server. Each server prints its own groupid, so
            // the map's key is not used.
            for (const auto& [groupId, servers] : oem->ServerListData)
            {
                for (const auto& server : servers)
                {
                    text += "OEM 服务器列表: id=" + Text(server.id) + ",realareaid=" + Text(server.realareaid) +
                            ",ip=" + Text(server.ip) + ",flag=" + Text(server.flag) +
                            ",groupid=" + Text(server.groupid) + ",clientname=" + Text(server.clientname) +
                            ",res=" + Text(server.res) + ",text=" + Text(server.text) +
                            ",testMode=" + (server.testMode ? "True" : "False") + "\n";
                }
            }
        }
        // Server, account and role are written just while in the game; outside it the text ends
        // with the server settings.
        if (CorvaFramework::AppServices::Client().IsInGame())
        {
            const GameDataManager& data = GameDataManager::Instance();
            std::string server;
            // Without a row for the group the name stays empty and the line shows "[]", while the
            // address is still written.
            if (const auto list = ServerListDataPool::Instance().Get(data.GroupID))
            {
                server = list->GroupName + "-" + data.ServerName;
            }
            CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
            // Without a net module the address is empty and the port 0, so the line reads ":0".
            text += "\n\n当前服务器[" + server + "]连接IP： " + (net != nullptr ? net->CurrentIP() : std::string()) +
                    ":" + std::to_string(net != nullptr ? net->CurrentPort() : 0) + " \n";
            text += "当前已经登陆的账号：" + GetUserName() + "，对应账号ID：" + std::to_string(data.LoginUserID) + "\n";
            if (Role* self = SelfRole())
            {
                if (RoleData* role = self->Data())
                {
                    text += "当前角色名字：" + role->NickName() + ", 等级：" + std::to_string(role->Level()) +
                            "， GUID:" + std::to_string(self->ID()) + " \n";
                }
            }
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("获取基本信息失败，异常：{0}", std::string(e.what()));
    }
    return text;
}

// The digest depends on every character here, so field names, order and separators must match what
// the receiver rebuilds; a change on one side alone breaks the comparison. With agent "0" and area
// 3 the text begins "agent=0&area_id=3&device=Android". Values go in raw, whereas BuildReport
// escapes them for the JSON body.
std::string MsgReportManager::SignText(const std::string& agent, int32_t areaId, const std::string& hwid,
                                       const std::string& info, const std::string& group, const std::string& os)
{
    return "agent=" + agent + "&area_id=" + std::to_string(areaId) + "&device=" + GetDevice() + "&hwid=" + hwid +
           "&info=" + info + "&group=" + group + "&os=" + os + "&sub_type=" + std::to_string(GetSubType()) +
           "&type=" + std::to_string(GetType()) + "&game_type=" + GAME_TYPE;
}

std::string MsgReportManager::BuildReport(const std::string& anner) const
{
    // Each value is fetched once and used for both the digest and the body. A second GetHwid call
    // could fall into the next second, and the sign would no longer fit the hwid sent.
    const std::string hwid = GetHwid();
    const std::string os = GetOS();
    const std::string agent = GetAgent();
    const std::string group = GetGroup();
    const int32_t areaId = GetAreaID();
    const std::string sign = CorvaFramework::CryptoUtility::GetMD5Hex(
        Bytes(SignText(agent, areaId, hwid, m_Info, group, os)));
    std::string json = "{";
    json += "\"hwid\":" + Json(hwid);
    json += ",\"device\":" + Json(GetDevice());
    json += ",\"device_type\":" + Json(GetDeviceType());
    json += ",\"os\":" + Json(os);
    json += ",\"user_name\":" + Json(GetUserName());
    json += ",\"agent\":" + Json(agent);
    json += ",\"group\":" + Json(group);
    json += ",\"area_id\":" + std::to_string(areaId);
    json += ",\"type\":" + std::to_string(GetType());
    json += ",\"sub_type\":" + std::to_string(GetSubType());
    json += ",\"version_num\":" + Json(GetVersion());
    json += ",\"error_stack\":" + Json(GetErrorStack());
    json += ",\"info\":" + Json(m_Info);
    // The archive travels as an array of decimal byte values: a zip starting with the letters PK
    // begins "[80,75". This takes up to four characters per byte, and an empty archive gives "[]".
    json += ",\"anner\":[";
    for (size_t i = 0; i < anner.size(); ++i)
    {
        if (i > 0)
        {
            json += ",";
        }
        // The cast matters where char is signed: byte 0xFF would otherwise be written as -1
        // instead of 255.
        json += std::to_string(static_cast<unsigned char>(anner[i]));
    }
    json += "]";
    json += ",\"game_type\":" + Json(GAME_TYPE);
    json += ",\"sign\":" + Json(sign);
    json += "}";
    return json;
}

void MsgReportManager::DoSubmitMsg()
{
    // The inner scope closes the file before OnSubmitEnd deletes it.
    std::string anner;
    {
        std::ifstream in(m_ZipName, std::ios::binary);
        // An archive that cannot be read is logged but does not stop the upload; the report then
        // goes out with an empty byte list.
        if (m_ZipName.empty() || !in)
        {
            CDebug::Log("读取zip文件失败！");
        }
        else
        {
            anner.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    const std::string json = BuildReport(anner);
    // The report carries the account and the log: the line names the archive and the sizes only.
    CDebug::Log("已发送日志信息：{0}, Info:{1} bytes archive, {2} bytes report", m_ZipName,
                static_cast<int64_t>(anner.size()), static_cast<int64_t>(json.size()));
    const std::string url = GetMainURL();
    // The report carries the account and the log: admitted by its leading scheme only (the web module's
    // method choice finds "https" anywhere in the address).
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(url))
    {
        return;
    }
    // The callback captures nothing and looks up the singleton when the answer arrives.
    CorvaFramework::WebRequestModule::Instance().AddRequest(
        url, json, [](const std::string& text) { MsgReportManager::Instance().OnParparePayCallBack(text); });
}

void MsgReportManager::OnSubmitEnd()
{
    // The calls that take an error code do not throw, so a failed removal passes quietly.
    // m_ZipName is not cleared, and ZipName() still gives the path after the file is gone.
    std::error_code error;
    if (!m_ZipName.empty() && fs::exists(m_ZipName, error))
    {
        fs::remove(m_ZipName, error);
    }
}

// Runs on the request worker, so it leaves the members alone and passes the text on to the main
// thread.
void MsgReportManager::OnParparePayCallBack(const std::string& text)
{
    if (text.empty())
    {
        CDebug::Log("提交日志请求返回得到空数据！");
        return;
    }
    CDebug::Log("得到日志提交请求的返回了");
    // The any_cast must name exactly the type that was packed, std::string; a different type would
    // throw std::bad_any_cast on the main thread.
    CorvaFramework::LoomUtility::QueueOnMainThreadParameters(text, [](const std::any& answer) {
        MsgReportManager::Instance().OnAnswerOnMainThread(std::any_cast<const std::string&>(answer));
    });
}

void MsgReportManager::OnAnswerOnMainThread(const std::string& text)
{
    bool success = false;
    const Platform::Runtime::Boxed json =
        CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(text), success);
    const std::shared_ptr<Platform::Runtime::BoxedDictionary> object = success ? json.AsDictionary() : nullptr;
    // Well-formed JSON that is not an object, such as an array or a number, ends here as well,
    // because the fields are looked up by name below.
    if (!object)
    {
        CDebug::Log("提交日志得到的数据不是Json格式！{0}", CorvaFramework::LogSafeText(text));
        return;
    }
    const Platform::Runtime::Boxed* code = object->Find(Platform::Runtime::Boxed(std::string("code")));
    const Platform::Runtime::Boxed* message = object->Find(Platform::Runtime::Boxed(std::string("resMsg")));
    // Starts at -1 so that a missing, null or unconvertible code counts as a failure. An answer of
    // {"code":200,"resMsg":"ok"} takes the success branch.
    int32_t value = -1;
    try
    {
        value = code != nullptr && !code->IsNull() ? code->ConvertTo<int32_t>() : -1;
    }
    catch (const std::exception&)
    {
        value = -1;
    }
    // The service's own text: one bounded, printable piece of the line.
    const std::string resMsg =
        CorvaFramework::LogSafeText(message != nullptr ? message->ToString() : std::string());
    // Both branches just write a log line; a refused report is not sent again from here.
    if (value == 200)
    {
        CDebug::Log("提交日志请求返回成功：{0}", resMsg);
    }
    else
    {
        CDebug::Log("提交日志请求返回失败：{0}", resMsg);
    }
}

} // namespace CorvaGame
