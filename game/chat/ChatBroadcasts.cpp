// The server's top broadcasts, shown one after the other in the broadcast window, and the emoji bags
// the player owns.

#include <algorithm>

#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

using FeatureSupport::Bus;

bool HasBroadcastWindow()
{
    const auto& has = ChatHooks::Current().HasWnd;
    if (has)
    {
        return has(ChatDataManager::BroadcastWindow);
    }
    // The module test stands first, so GetWnd is called only when a GUI module exists. A HasWnd
    // hook, when set, replaces both tests.
    return CorvaFramework::Modules::GUI() != nullptr &&
           CorvaFramework::GUIScript::GetWnd(ChatDataManager::BroadcastWindow) != nullptr;
}

void OpenBroadcastWindow()
{
    if (const auto& open = ChatHooks::Current().OpenWndOnTop)
    {
        open(ChatDataManager::BroadcastWindow);
        return;
    }
    CorvaFramework::GUIScript::OpenWnd(ChatDataManager::BroadcastWindow, Platform::Runtime::Boxed(), true);
}

} // namespace

// The notice joins the queue before the window test, so one that comes while the window is missing
// waits for a later CheckSystemBroadCast. The broadcast being played is held outside the queue and
// does not count against the cap: with a cap of 50, the 51st waiting entry pushes out the front
// one.
void ChatDataManager::OnRecv_TopMsgNtf(const NetworkProtocol::TopMsgNtf& protocol)
{
    m_SystemBroadCasts.push_back(topMsgNtf{protocol.foreground, protocol.background, protocol.count, protocol.msg});
    if (m_SystemBroadCasts.size() > m_BroadcastQueueMax)
    {
        static CorvaFramework::ReceivedValueLine s_queueFull;
        s_queueFull.Warning("ChatDataManager: more than {0} broadcasts wait; the oldest is dropped",
                            static_cast<int64_t>(m_BroadcastQueueMax));
        m_SystemBroadCasts.pop_front();
    }
    if (HasBroadcastWindow() && !protocol.msg.empty())
    {
        CDebug::Test(CorvaFramework::LogSafeText(protocol.msg));
        CheckSystemBroadCast();
        OnRecvChatMsgProtocol(static_cast<uint8_t>(ChatChannel::System), SystemName, protocol.msg, 0, false);
    }
}

// Moves the broadcasts on by one step: a running showing is left alone, a held broadcast is played
// again, and otherwise the front entry of the queue becomes the held one. The hide message goes
// out only when nothing is held and nothing waits.
void ChatDataManager::CheckSystemBroadCast()
{
    if (m_CurSystemBroadCastStatus == SystemBroadCastStatus::running)
    {
        return;
    }
    if (!m_CurSystemBroadCastNtf)
    {
        if (m_SystemBroadCasts.empty())
        {
            if (CorvaFramework::MessageModule* bus = Bus())
            {
                bus->Send(GM::HideSystemBroadCast);
            }
            return;
        }
        m_CurSystemBroadCastNtf = std::move(m_SystemBroadCasts.front());
        m_SystemBroadCasts.pop_front();
    }
    PlaySystemBroad();
}

// Needs a held broadcast, which CheckSystemBroadCast makes sure of before the call. A count of 2
// gives two showings, started at 2 and at 1; OnSystemBroadCastStop then finds 0 and lets the entry
// go.
void ChatDataManager::PlaySystemBroad()
{
    if (m_CurSystemBroadCastNtf->count == 0)
    {
        m_CurSystemBroadCastNtf.reset();
        return;
    }
    // Tested before the count goes down, so a missing window costs no showing, and the status
    // stays as it was for a later try.
    if (!HasBroadcastWindow())
    {
        return;
    }
    --m_CurSystemBroadCastNtf->count;
    OpenBroadcastWindow();
    m_CurSystemBroadCastStatus = SystemBroadCastStatus::running;
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::ShowSystemBroadCast, m_CurSystemBroadCastNtf->msg);
    }
}

void ChatDataManager::OnSystemBroadCastStop(const CorvaFramework::BaseMessage& /*message*/)
{
    // Must come before CheckSystemBroadCast, which returns at once while the status is running.
    m_CurSystemBroadCastStatus = SystemBroadCastStatus::stop;
    if (m_CurSystemBroadCastNtf && m_CurSystemBroadCastNtf->count == 0)
    {
        m_CurSystemBroadCastNtf.reset();
    }
    CheckSystemBroadCast();
}

std::optional<std::string> ChatDataManager::GetCurSystemBroadMsgContext() const
{
    // During the last showing the count is already 0, but the entry is held until the stop
    // message, so its text can still be read here.
    return m_CurSystemBroadCastNtf ? std::optional<std::string>(m_CurSystemBroadCastNtf->msg) : std::nullopt;
}

void ChatDataManager::OnRecv_EmojiBagInfoNtf(const NetworkProtocol::EmojiBagInfoNtf& protocol)
{
    // The smallest of the three sizes bounds the loop, so neither array is read past its end: 5
    // announced with 5 ids and 4 times gives 4.
    const size_t count = std::min({static_cast<size_t>(protocol.num), protocol.id_array.size(),
                                   protocol.got_time_array.size()});
    if (count != protocol.num)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Warning("EmojiBagInfoNtf: {0} bags announced, {1} read", static_cast<int32_t>(protocol.num),
                        static_cast<int64_t>(count));
    }
    for (size_t i = 0; i < count; ++i)
    {
        emoj_Owner.Set(static_cast<int32_t>(protocol.id_array[i]), std::to_string(protocol.got_time_array[i]));
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::EmojBagUpdate);
    }
}

int32_t ChatDataManager::GetEmojKeyByIndex(int32_t index) const
{
    // A negative place answers 255 too: the emoji bags' own rule holds over the script face's error.
    if (index < 0 || index >= emoj_Owner.Count())
    {
        return 255;
    }
    int32_t place = 0;
    // The place is found by walking from the start: with keys 7 and 12 in that order, index 1
    // answers 12 and index 2 has already answered 255 above.
    for (const auto& [key, time] : emoj_Owner)
    {
        if (place++ == index)
        {
            return key;
        }
    }
    return 255;
}

std::optional<std::string> ChatDataManager::GetEmojTime(int32_t key) const
{
    const std::string* time = emoj_Owner.Find(key);
    return time != nullptr ? std::optional<std::string>(*time) : std::nullopt;
}

} // namespace CorvaGame
