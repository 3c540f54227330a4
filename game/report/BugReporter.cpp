/*
 * Collects error entries from the engine log and turns them into problem reports that are stored
 * on disk and mailed. RegisterBugReporter joins the singleton to the application services and the
 * frame routine; nothing is collected through the log until Enable subscribes to it. Log callbacks
 * then add entries to m_Exceptions under m_Lock, and a frame exception passes through
 * OnFrameException and OnUnhandledException into Handle. Handle builds the text first, then writes
 * it, takes the screenshot and hands both to the mail utility, so a failed file or picture does
 * not cost the mail.
 */
#include "game/report/BugReporter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "framework/app/GameAppHooks.h"
#include "framework/app/LogModule.h"
#include "framework/device/DeviceUtility.h"
#include "framework/device/ScreenShotUtility.h"
#include "framework/download/FeedbackNetworkMailUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/text/Utf16.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::LogKind;

namespace
{

// Pads with a zero, so 7 gives "07" and 12 stays "12"; without it names made from Stamp would not
// sort by time.
std::string Two(int value)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

// The selected account of the user archive ("nil" when none is selected); empty without the archive.
std::string Account()
{
    // A report can be asked for before the client exists, so the managers are not touched until
    // this check has passed; BuildReport leaves out the account line for an empty result.
    if (!Client::Exists())
    {
        return {};
    }
    ArchiverManager* archives = Managers::Archiver();
    UserArchiver* user = archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
    return user != nullptr ? user->GetAccount() : std::string();
}

// The own role's nickname, else the player being entered.
std::string PlayerName()
{
    if (Client::Exists())
    {
        RoleManager* roles = Managers::Role();
        Role* self = roles != nullptr ? roles->Self() : nullptr;
        if (RoleData* data = self != nullptr ? self->Data() : nullptr)
        {
            return data->NickName();
        }
    }
    return GameDataManager::Instance().CurrentEnterPlayer;
}

// The text's last `count` UTF-16 units, never splitting a character.
std::string LastCharacters(const std::string& text, std::size_t count)
{
    // The limit counts UTF-16 units and not UTF-8 bytes, so the text is converted before it is
    // measured and cut.
    const std::u16string units = CorvaFramework::Utf16::FromUtf8(text);
    if (units.size() <= count)
    {
        return text;
    }
    std::size_t start = units.size() - count;
    // A low surrogate at the cut has lost its first half, so the cut moves one unit on. With five
    // units, a pair at 2 and 3 and a count of 2, start is 3, becomes 4, and one unit is returned
    // instead of two.
    if (start < units.size() && units[start] >= 0xDC00 && units[start] <= 0xDFFF)
    {
        ++start;
    }
    return CorvaFramework::Utf16::ToUtf8(units.substr(start));
}

// Writes through a temporary file and a rename, so a failure never leaves half a file.
bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    // The temporary file sits beside its target, so the rename stays within one file system.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // A failed open also leaves the stream in a failed state, so this one check covers opening
        // and writing. The inner scope closes the stream before the rename below.
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// Lets framework code switch the reporter on through an interface, without knowing the game's
// class. It holds no state of its own.
struct BugReporterService final : CorvaFramework::IBugReporter
{
    void Enable() override { BugReporter::Instance().Enable(); }
};

} // namespace

std::string BugReporter::Stamp()
{
    const Platform::Engine::LocalDateTime now = Platform::Engine::Time::LocalNow();
    return std::to_string(now.year) + "_" + Two(now.month) + "_" + Two(now.day) + "_" + Two(now.hour) + "_" +
           Two(now.minute) + "_" + Two(now.second);
}

// Just forms the path; Handle creates the folder before it writes there.
std::string BugReporter::LogFolder()
{
    return (std::filesystem::path(Platform::Engine::Application::PersistentDataPath()) / "Log").string();
}

// Returns a copy made under the lock, so a caller can walk the entries while other threads go on
// adding to the list.
std::vector<std::string> BugReporter::Exceptions() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Exceptions;
}

std::string BugReporter::BuildReport() const
{
    const std::string account = Account();
    const std::string header = CorvaFramework::LogModule::Instance().GetHeader();
    const std::string name = PlayerName();
    std::string report;
    // Adds a line end to each piece, so the titles that already carry one are followed by an empty
    // line.
    const auto item = [&report](const std::string& text) { report += text + "\n"; };
    item("=========================PROFILE START=========================\n");
    item("\n\n");
    if (!account.empty())
    {
        item("Account : " + account);
    }
    if (!name.empty())
    {
        item("Name : " + name);
    }
    item("\n\n");
    item(header);
    item("=========================PROFILE END=========================\n");
    item("=========================Stack Trace Start=========================\n");
    // Works on the copy from Exceptions(), so m_Lock is not held while the report text grows.
    for (const std::string& entry : Exceptions())
    {
        item(entry);
    }
    item("=========================Stack Trace End=========================\n");
    item("=========================LOG Start=========================\n");
    const CorvaFramework::LogModule& log = CorvaFramework::LogModule::Instance();
    if (log.IsOpen())
    {
        const std::string& copy = log.CacheLog();
        const std::string tail = LastCharacters(copy, MAX_CHARS);
        // A log within MAX_CHARS comes back from LastCharacters unchanged, so equal sizes mean
        // nothing was cut. Otherwise "[...]" tells the reader that the beginning is gone.
        item(tail.size() == copy.size() ? copy : "[...]" + tail);
    }
    item("=========================LOG End=========================\n");
    return report;
}

void BugReporter::Handle(bool IsCrash)
{
    // The text is fixed before the disk and screenshot steps, so errors logged by those steps are
    // not part of this report.
    const std::string report = BuildReport();
    const std::string stamp = Stamp();
    // One stamp ties the outputs together: a crash gives "crash_2019_03_14_09_05_07.log" and
    // "crash_2019_03_14_09_05_07_snapshot.jpg", while the mail subject carries the stamp without
    // "crash_".
    const std::string baseName = (IsCrash ? "crash_" : "") + stamp;
    const std::filesystem::path folder = LogFolder();
    std::error_code error;
    // The error code is not looked at here, because a folder that could not be made shows up as a
    // failed WriteFile just below.
    std::filesystem::create_directories(folder, error);
    if (!WriteFile(folder / (baseName + ".log"), report.data(), report.size()))
    {
        CDebug::LogError("The problem report could not be written to {0}", (folder / (baseName + ".log")).string());
    }
    // Stays empty when screenshots are switched off or none was written; the mail is sent either
    // way.
    std::string shot;
    if (m_ScreenShoot)
    {
        shot = WriteScreenShot((folder / (baseName + "_snapshot.jpg")).string());
    }
    const std::string subject = CorvaFramework::DeviceUtility::GetMACInfo() + "_" + stamp;
    CorvaFramework::FeedbackNetworkMailUtility::Send(subject, report, shot);
}

std::string BugReporter::WriteScreenShot(const std::string& path)
{
    // Standard exceptions end here, so trouble with the picture costs the report its attachment
    // and does not stop Handle before the mail.
    try
    {
        std::unique_ptr<Platform::Engine::Texture2D> image =
            CorvaFramework::ScreenShotUtility::ScreenShoot(Platform::Engine::Camera::AllCameras());
        if (!image)
        {
            return {};
        }
        const std::vector<std::uint8_t> jpeg = image->EncodeJpeg();
        // Gives the texture back as soon as the JPEG bytes exist, before the disk work starts.
        image.reset();
        std::error_code ignored;
        // Clears an earlier picture of the same name first, so a failed write does not leave an
        // old one at this path.
        std::filesystem::remove(path, ignored);
        if (jpeg.empty() || !WriteFile(path, jpeg.data(), jpeg.size()))
        {
            return {};
        }
        return path;
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
        return {};
    }
}

void BugReporter::OnLogMessageReceived(const std::string& condition, const std::string& stackTrace, LogKind type)
{
    // The filter comes before the formatting and the lock, so ordinary log lines cost next to
    // nothing on the calling thread.
    if (type != LogKind::Error && type != LogKind::Assert && type != LogKind::Exception)
    {
        return;
    }
    // Second, millisecond and frame number modulo 999 are part of the entry: frame 1011 at 7.250
    // seconds gives "7-250-12". An entry therefore counts as a repeat when these match as well as
    // the text.
    const Platform::Engine::LocalDateTime now = Platform::Engine::Time::LocalNow();
    // The frame number the log lines carry: the engine's own counter is the main thread's alone.
    const std::string entry = "[" + std::string(CorvaFramework::LogKindName(type)) + "--" +
                              std::to_string(now.second) + "-" + std::to_string(now.millisecond) + "-" +
                              std::to_string(CDebug::frameCount.load() % 999) + "] : " + condition + " \n " +
                              stackTrace;
    // Search, removal of the oldest entry and insertion share one lock, so two threads cannot both
    // add the same entry or push the list past MaxEntries.
    std::lock_guard<std::mutex> guard(m_Lock);
    if (std::find(m_Exceptions.begin(), m_Exceptions.end(), entry) == m_Exceptions.end())
    {
        if (m_Exceptions.size() >= MaxEntries)
        {
            m_Exceptions.erase(m_Exceptions.begin());
        }
        m_Exceptions.push_back(entry);
    }
}

void BugReporter::OnUnhandledException(const std::exception* exception, const std::string& source,
                                       const std::string& stackTrace)
{
    // The pointer serves just as a sign that there is an exception; the entry's text comes from
    // source and stackTrace.
    if (exception == nullptr)
    {
        return;
    }
    // Must come before Handle, whose report lists the collected entries; in the other order the
    // crash would be absent from its own report.
    OnLogMessageReceived(source, stackTrace, LogKind::Exception);
    Handle(true);
}

BugReporter::~BugReporter()
{
    // Waits for log calls running on other threads before the entries go.
    m_LogHook.Reset();
}

void BugReporter::Enable()
{
    // The exchange tests and sets the flag in one step, so a second call returns here and does not
    // subscribe again.
    if (m_Enabled.exchange(true))
    {
        return;
    }
    // The callback holds a plain this pointer, so the subscription must end before the object
    // does; the destructor sees to that.
    m_LogHook = Platform::Engine::EngineLog::SubscribeThreaded(
        [this](const std::string& condition, const std::string& stackTrace, Platform::Engine::LogType type)
        // The log kinds carry the engine's values.
        { OnLogMessageReceived(condition, stackTrace, static_cast<LogKind>(type)); });
}

void BugReporter::Disable()
{
    // Clearing the flag stops OnFrameException from filing reports and lets a later Enable
    // subscribe again. Entries collected so far are kept.
    m_Enabled = false;
    m_LogHook.Reset();
}

void BugReporter::OnFrameException(const std::exception_ptr& failure, const std::string& text,
                                   const std::string& where)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so an empty failure has to leave
    // here.
    if (!m_Enabled || !failure)
    {
        return;
    }
    // The inner try recovers the exception's type. The outer one is needed because an exception
    // thrown inside a catch block is not caught by its sibling handlers, and the report is built
    // in those blocks.
    try
    {
        try
        {
            std::rethrow_exception(failure);
        }
        catch (const std::exception& e)
        {
            OnUnhandledException(&e, text, where);
        }
        catch (...)
        {
            // A thrown value outside std::exception offers no such object to point to, so one is
            // made from the text; a null pointer would make OnUnhandledException return without a
            // report.
            const std::runtime_error unknown(text);
            OnUnhandledException(&unknown, text, where);
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("The crash report failed: {0}", e.what());
    }
}

void RegisterBugReporter()
{
    CorvaFramework::AppServices::Install(std::make_shared<BugReporterService>());
    CorvaFramework::GameAppHooks::Current().UnhandledException =
        [](const std::exception_ptr& failure, const std::string& text, const std::string& where)
    {
        // Without this check, a failure that arrives while no reporter exists would go through
        // Instance().
        if (BugReporter::Exists())
        {
            BugReporter::Instance().OnFrameException(failure, text, where);
        }
    };
}

} // namespace CorvaGame
