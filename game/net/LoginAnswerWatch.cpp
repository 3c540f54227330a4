/*
 * Watches a connection's frames during login, closes it when an expected answer stays away too
 * long, and reports it as proven once it has lasted long enough after entering the world. Attach
 * hooks OnFrame into the net module; OnFrame starts and ends waits and notes the entry, while
 * Check, which has to be called repeatedly, compares the clock with both limits. One wait is held
 * at a time, so a newer request replaces the older wait. The unproven mark is set on connecting
 * and cleared by TakeUnproven or by the proof.
 */
#include "game/net/LoginAnswerWatch.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/log/CDebug.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::NetModule;

// Pairs a request's module and protocol with those of its answer; the name is used in the
// timeout's log line.
struct Road
{
    uint16_t requestModule;
    uint16_t requestProtocol;
    uint16_t answerModule;
    uint16_t answerProtocol;
    const char* answer;
};

// The login road's requests and the answers that end their wait.
constexpr std::array<Road, 5> kRoad{{
    {1, 0, 1, 1, "LoginAck"},
    {1, 17, 1, 1, "LoginAck"},
    {1, 9, 1, 10, "GetRoleListAck"},
    {1, 3, 1, 4, "CreateRoleAck"},
    {3, 0, 3, 1, "EnterGSAck"},
}};

// The answers that show the server took the connection as far as the login: (module, protocol).
constexpr std::array<std::pair<uint16_t, uint16_t>, 2> kLoginAnswers{{{1, 1}, {1, 14}}};
constexpr std::pair<uint16_t, uint16_t> kEnterAnswer{3, 1};

bool InGame()
{
    return Client::Exists() && Client::Instance().IsInGame();
}

int32_t TimeoutMs()
{
    const int32_t value = CorvaFramework::DeploymentSettings::GetInt("login.answer.timeout.ms",
                                                                     LoginAnswerWatch::kDefaultTimeoutMs);
    // Zero and negative settings fall back to the default, since they would make a wait overdue at
    // once.
    if (value < 1)
    {
        CorvaFramework::CDebug::LogWarning(
            "deployment.settings: login.answer.timeout.ms is not a positive number; {0} is used",
            LoginAnswerWatch::kDefaultTimeoutMs);
        return LoginAnswerWatch::kDefaultTimeoutMs;
    }
    return value;
}

} // namespace

void LoginAnswerWatch::Attach(NetModule& net, std::function<void()> onProven, int64_t livedMs)
{
    m_Net = &net;
    m_OnProven = std::move(onProven);
    m_LivedMs = livedMs;
    // Drops the marks and the wait of an earlier attachment before frames of this one are
    // reported.
    TakeUnproven();
    m_Awaited.reset();
    // The callback captures this object's pointer, so the object must stay alive until Detach
    // clears the watch.
    net.SetFrameWatch([this](NetModule::FrameWay way, uint16_t moudleid, uint16_t protocolid)
                      { OnFrame(way, moudleid, protocolid); });
}

void LoginAnswerWatch::Detach()
{
    if (m_Net != nullptr)
    {
        m_Net->SetFrameWatch(nullptr);
    }
    m_Net = nullptr;
    m_OnProven = nullptr;
    TakeUnproven();
    m_Awaited.reset();
}

bool LoginAnswerWatch::TakeUnproven()
{
    m_AwaitsLoginAnswer = false;
    m_EnteredAtMs.reset();
    // Returns the old mark while clearing it, so a second call in a row answers false.
    return std::exchange(m_Unproven, false);
}

void LoginAnswerWatch::EnteredWorld()
{
    // Only the first entry of an unproven connection sets the time; later calls do not restart the
    // count.
    if (m_Unproven && !m_EnteredAtMs)
    {
        m_EnteredAtMs = CorvaFramework::NetworkUtility::GetTickCountM();
    }
}

void LoginAnswerWatch::OnFrame(NetModule::FrameWay way, uint16_t moudleid, uint16_t protocolid)
{
    switch (way)
    {
    case NetModule::FrameWay::Connected:
        // Told before any frame of the connection is handled.
        TakeUnproven();
        m_AwaitsLoginAnswer = true;
        m_Unproven = true;
        // The random key follows the hand reply on every connection.
        Await(1, 12, "RandKeyNtf");
        return;
    case NetModule::FrameWay::Queued:
        // Queuing 1:9, for example, starts a wait for 1:10. A request outside the table leaves the
        // current wait as it is.
        for (const Road& road : kRoad)
        {
            if (road.requestModule == moudleid && road.requestProtocol == protocolid)
            {
                Await(road.answerModule, road.answerProtocol, road.answer);
                return;
            }
        }
        return;
    case NetModule::FrameWay::Handled:
        // Other handled frames neither end the wait nor extend its deadline.
        if (m_Awaited && m_Awaited->moudleid == moudleid && m_Awaited->protocolid == protocolid)
        {
            m_Awaited.reset();
        }
        if (std::find(kLoginAnswers.begin(), kLoginAnswers.end(), std::make_pair(moudleid, protocolid)) !=
            kLoginAnswers.end())
        {
            m_AwaitsLoginAnswer = false;
        }
        // The handler marks an accepted entry; a refused one leaves the client outside.
        if (std::make_pair(moudleid, protocolid) == kEnterAnswer &&
            GameDataManager::Instance().IsLogicEnterGS)
        {
            EnteredWorld();
        }
        return;
    }
}

void LoginAnswerWatch::Await(uint16_t moudleid, uint16_t protocolid, const char* name)
{
    // Once in game nothing is awaited, and a wait left from the login is dropped too.
    if (InGame())
    {
        m_Awaited.reset();
        return;
    }
    const int32_t timeout = TimeoutMs();
    // The timeout is kept beside the deadline so that the log names the value used. At tick 50000
    // with a timeout of 15000, Check still waits at 64999 and closes at 65000.
    m_Awaited = Awaited{moudleid, protocolid, name, timeout,
                        CorvaFramework::NetworkUtility::GetTickCountM() + timeout};
}

void LoginAnswerWatch::Check()
{
    if (m_Net == nullptr)
    {
        return;
    }
    // With an entry at 100000 and m_LivedMs of 30000, the first Check from 130000 on proves the
    // connection, provided it is still running.
    if (m_Unproven && m_EnteredAtMs && m_Net->CurrentNetStatus() == CorvaFramework::NetStatus::NETSTATE_RUN &&
        CorvaFramework::NetworkUtility::GetTickCountM() - *m_EnteredAtMs >= m_LivedMs)
    {
        // Cleared before the callback, so one connection is reported at most once.
        m_Unproven = false;
        if (m_OnProven)
        {
            m_OnProven();
        }
    }
    if (!m_Awaited)
    {
        return;
    }
    // Reaching the game or losing the connection makes the wait pointless, so it ends without an
    // error or a disconnect.
    if (InGame() || m_Net->CurrentNetStatus() != CorvaFramework::NetStatus::NETSTATE_RUN)
    {
        m_Awaited.reset();
        return;
    }
    if (CorvaFramework::NetworkUtility::GetTickCountM() < m_Awaited->deadlineMs)
    {
        return;
    }
    // Copied and reset before the disconnect, so the log still has its values and the same wait
    // cannot expire twice.
    const Awaited overdue = *m_Awaited;
    m_Awaited.reset();
    CorvaFramework::CDebug::LogError(
        "login: no {0} ({1}:{2}) from {3}:{4} within {5} ms; the connection is closed", overdue.name,
        overdue.moudleid, overdue.protocolid, m_Net->CurrentIP(), m_Net->CurrentPort(), overdue.timeoutMs);
    m_Net->Disconnect(false, 0);
}

} // namespace CorvaGame
