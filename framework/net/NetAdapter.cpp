/*
 * Picks one server address out of several by polling the testers from a main-thread routine. Start
 * reads the limits, launches the testers and sets a shared deadline; OnMonitor then checks once a
 * frame and hands over to OnIPHandFinish, which ranks the answers and calls the callback.
 * m_FinishFlag ties these together: Stop raises it, so a waiting monitor ends without a report.
 * Start appends to the tester list, so a running probe needs Stop first.
 */
#include "framework/net/NetAdapter.h"

#include <algorithm>

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetTester.h"
#include "framework/net/NetworkUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// A delay this much above the best one moves an answer to the second choice.
constexpr int64_t kDelaySpread = 70;
// With m_IPOverload at 100, a load of 96 already counts as overloaded.
constexpr float kOverloadShare = 0.95f;

// The configured value when the key is present, parses and is above the floor; a parsed value at or
// below the floor is refused with the log line, whose {0} is the value kept.
void ReadLimit(const std::string& key, int32_t floor, const char* refusal, int32_t& value)
{
    // The floor itself is refused: with floor 9, "10" is taken and "9" is logged. A missing or
    // unparsable value changes nothing silently, so a limit read by an earlier probe stays in
    // force.
    const auto& lookup = NetHooks::Current().GlobalValue;
    const std::optional<std::string> text = lookup ? lookup(key) : std::nullopt;
    int32_t parsed = 0;
    if (!text || !Platform::Runtime::TryParse(*text, parsed))
    {
        return;
    }
    if (parsed > floor)
    {
        value = parsed;
    }
    else
    {
        CDebug::Log(refusal, value);
    }
}

} // namespace

NetAdapter::NetAdapter() = default;

NetAdapter::~NetAdapter()
{
    // The monitor's routine captures this, so it ends before the members it reads.
    m_Monitor.Stop();
    Stop();
    m_StoppedTesters.clear();
}

void NetAdapter::Start(const std::vector<std::string>& ips, const std::vector<std::string>& ports,
                       uint32_t areaId, EndInvoke callback)
{
    if (ips.size() != ports.size() || ips.empty())
    {
        return;
    }
    ReapStopped();
    m_EndInvoke = std::move(callback);
    m_FinishFlag = false;
    // Must precede the loop, because each tester is handed m_IPDelay.
    ReadConfig();
    m_AreaID = areaId;
    for (size_t i = 0; i < ips.size(); ++i)
    {
        auto tester = std::make_unique<NetTester>();
        tester->Start(ips[i], ports[i], m_AreaID, m_IPDelay);
        m_NetTesters.push_back(std::move(tester));
    }
    m_TimeOutTick = NetworkUtility::GetTickCountM() + m_IPDelay;
    m_Monitor.Start(CoroutineUtility::Instance(), [this] { return OnMonitor(); });
}

void NetAdapter::Stop()
{
    m_FinishFlag = true;
    for (auto& tester : m_NetTesters)
    {
        tester->OnHandPkgRet(false);
        // A tester's thread may still be running here, and destroying the tester would wait for
        // it; parking it keeps Stop from blocking the main thread.
        m_StoppedTesters.push_back(std::move(tester));
    }
    m_NetTesters.clear();
    ReapStopped();
}

void NetAdapter::ReapStopped()
{
    std::erase_if(m_StoppedTesters,
                  [](const std::unique_ptr<NetTester>& tester) { return tester->IsThreadDone(); });
}

void NetAdapter::ReadConfig()
{
    ReadLimit("IPOverload", 9, "负载配置数据异常，将使用默认值：{0}", m_IPOverload);
    ReadLimit("IPDelay", 99, "网络延迟配置数据异常，将使用默认值：{0}", m_IPDelay);
}

Platform::Routine NetAdapter::OnMonitor()
{
    while (!m_FinishFlag)
    {
        if (NetworkUtility::GetTickCountM() < m_TimeOutTick)
        {
            if (AllFinished())
            {
                // Raised before the report, so the callback already sees IsFinished() as true.
                m_FinishFlag = true;
                OnIPHandFinish();
                co_return;
            }
            co_await Platform::NextFrame{};
            continue;
        }
        // Testers still running are left to their own deadlines.
        OnIPHandFinish();
        m_FinishFlag = true;
    }
}

bool NetAdapter::AllFinished() const
{
    // An empty list counts as finished.
    return std::all_of(m_NetTesters.begin(), m_NetTesters.end(),
                       [](const std::unique_ptr<NetTester>& tester) { return tester->ConnectFinish(); });
}

void NetAdapter::OnIPHandFinish()
{
    std::vector<const NetTester*> answered;
    int handTimeOuts = 0;
    for (const auto& tester : m_NetTesters)
    {
        if (tester->ConnectSuccess())
        {
            answered.push_back(tester.get());
        }
        else if (tester->IsHandTimeOut())
        {
            // Feeds only the note; a tester still running or refused is not counted.
            ++handTimeOuts;
        }
    }
    int64_t bestDelay = 0;
    for (size_t i = 0; i < answered.size(); ++i)
    {
        bestDelay = i == 0 ? answered[i]->DelayTime() : std::min(bestDelay, answered[i]->DelayTime());
    }
    std::vector<const NetTester*> firstChoice;
    std::vector<const NetTester*> secondChoice;
    const float overloadLimit = static_cast<float>(m_IPOverload) * kOverloadShare;
    for (const NetTester* tester : answered)
    {
        // With a best delay of 40, an answer at 110 stays first choice and one at 111 drops to the
        // second.
        const bool slow = tester->DelayTime() > bestDelay + kDelaySpread;
        const bool loaded = static_cast<float>(tester->OverLoadNum()) > overloadLimit;
        (slow || loaded ? secondChoice : firstChoice).push_back(tester);
    }
    const std::vector<const NetTester*>& candidates = firstChoice.empty() ? secondChoice : firstChoice;
    const NetTester* winner = nullptr;
    for (const NetTester* tester : candidates)
    {
        // Load alone decides within the chosen group, even against a shorter delay; on equal loads
        // the earlier candidate stays.
        if (winner == nullptr || tester->OverLoadNum() < winner->OverLoadNum())
        {
            winner = tester;
        }
    }
    std::string ip;
    int32_t port = 0;
    if (winner == nullptr)
    {
        CDebug::Log("------->>>所有IP访问超时或无法建立有效链接！最大延迟配置是：{0}，负载是：{1}", m_IPDelay,
                    m_IPOverload);
    }
    else
    {
        ip = winner->CurrentIP();
        port = winner->CurrentPort();
        CDebug::Log("------->>>最终找到最优IP是：{0}:{1}", ip, port);
    }
    if (m_EndInvoke)
    {
        m_EndInvoke(
            ip, port,
            FormatLogText("（错误码：{0}-{1}）", handTimeOuts, static_cast<int32_t>(m_NetTesters.size())));
    }
}

} // namespace CorvaFramework
