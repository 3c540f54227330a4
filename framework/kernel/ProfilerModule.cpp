/*
 * Counts frames and, once more than half a second has passed, turns them into a frame rate, the
 * low-power state and the work budgets. Update drives this, and UpdateLowPower runs before
 * UpdateBudgets because the budgets read the state it sets. Init sets the times from which the
 * first measurement and the idle time are counted. What other threads read is held in static
 * atomics, while the rest belongs to the instance.
 */
#include "framework/kernel/ProfilerModule.h"

#include <cmath>
#include <malloc.h>

#include "framework/base/ClassState.h"
#include "framework/kernel/AppServices.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
// The runtime's rounding of a frame rate to a whole number: halves go to the even neighbour.
int RoundHalfEven(float value)
{
    // 59.5 leaves a rest of 0.5 over the odd 59 and gives 60; 60.5 leaves the same rest over an
    // even number and stays 60.
    const float floor = std::floor(value);
    const float rest = value - floor;
    auto whole = static_cast<int>(floor);
    if (rest > 0.5f || (rest == 0.5f && (whole % 2) != 0))
    {
        ++whole;
    }
    return whole;
}
} // namespace

ProfilerModule::ProfilerModule()
{
    // The statics outlive an instance, so ClassState gets a function that puts them back to their
    // declared start values. The static local registers it once, however many instances are
    // constructed.
    static const bool registered = []
    {
        ClassState::Register(
            []
            {
                m_FileIOIntervalValue = 100;
                m_FileBalanceConcurrencyReferenceValue = 10;
                m_IsLowPower = false;
                m_IsLastLowPower = false;
                m_RealtimeSinceStartup = 0.0f;
            });
        return true;
    }();
    (void)registered;
}

float ProfilerModule::Now()
{
    return static_cast<float>(Platform::Engine::Time::RealtimeSinceStartup());
}

std::int64_t ProfilerModule::TotalGCMemory()
{
    return static_cast<std::int64_t>(mallinfo2().uordblks);
}

void ProfilerModule::Init()
{
    const float now = Now();
    m_fLastInterval = now;
    m_nFrames = 0;
    m_IsLowPower = false;
    m_IsLastLowPower = false;
    m_LastUseTime = now;
    m_RealtimeSinceStartup = now;
}

void ProfilerModule::MarkUsing()
{
    m_LastUseTime = Now();
}

void ProfilerModule::Update()
{
    ++m_nFrames;
    const float now = Now();
    m_RealtimeSinceStartup = now;
    if (now <= m_fLastInterval + f_UpdateInterval)
    {
        return;
    }
    // Divides by the time really passed, not by the nominal interval: 31 frames in 0.62 seconds
    // give 50.
    m_fFps = static_cast<float>(m_nFrames) / (now - m_fLastInterval);
    m_Fps = RoundHalfEven(m_fFps);
    m_nFrames = 0;
    m_fLastInterval = now;
    UpdateLowPower(now);
    UpdateBudgets();
}

void ProfilerModule::UpdateLowPower(float now)
{
    if (AppServices::Client().IsInGame() && m_LowPowerMode > 0.0f)
    {
        m_UseTimeDifference = now - m_LastUseTime;
        const bool lowPower = m_UseTimeDifference > m_LowPowerMode;
        m_IsLowPower = lowPower;
        // Only a change is reported, and m_IsLowPower already holds the new state when the
        // subscriber runs.
        if (lowPower != m_IsLastLowPower)
        {
            if (OnLowPower)
            {
                OnLowPower(lowPower);
            }
            m_IsLastLowPower = lowPower;
        }
    }
    else if (m_IsLowPower)
    {
        // Outside the game, or with the rule switched off, low power ends at the next measurement
        // without regard to idle time. Clearing both flags lets a later idle spell be reported
        // again.
        m_IsLowPower = false;
        if (OnLowPower)
        {
            OnLowPower(false);
        }
        m_IsLastLowPower = false;
    }
}

int ProfilerModule::Adjust(int value, bool loading) const
{
    // Loading overrides low power: 30 becomes 300 while loading and 15 in low power. A result of 0
    // becomes 10, so a budget cannot stop its consumer altogether.
    if (m_IsLowPower && !loading)
    {
        value = static_cast<int>(static_cast<float>(value) * 0.5f);
    }
    if (loading)
    {
        value *= 10;
    }
    return value <= 0 ? 10 : value;
}

void ProfilerModule::UpdateBudgets()
{
    const bool loading = AppServices::Loading().IsRunning();
    const bool lowPower = m_IsLowPower;
    const int fps = m_Fps;
    m_BalanceConcurrencyReferenceValue = Adjust(fps * 60, loading);
    if (loading)
    {
        // While loading this budget is a fixed 50, independent of the frame rate.
        m_BalanceConcurrencyReferenceValue = 50;
    }
    m_MessageBalanceConcurrencyReferenceValue = Adjust(fps * 20, loading);
    m_BundleBalanceConcurrencyReferenceValue = Adjust(fps / 10, loading);
    m_FileBalanceConcurrencyReferenceValue = m_BundleBalanceConcurrencyReferenceValue * 5;
    // The interval shrinks as the rate rises: 40 fps gives 20, or 40 in low power. From 60 fps on
    // the difference is 0 or less and 10 is used instead.
    int fileInterval = 60 - fps;
    if (lowPower && !loading)
    {
        fileInterval *= 2;
    }
    if (loading)
    {
        fileInterval = 20;
    }
    m_FileIOIntervalValue = fileInterval <= 0 ? 10 : fileInterval;
    m_MessageTransferBalanceConcurrencyReferenceValue =
        Adjust(static_cast<int>(static_cast<float>(fps) * 0.4f), loading);
}

void ProfileFrameInfo::Reset()
{
    memcnt = ProfilerModule::TotalGCMemory();
    tick = Platform::Engine::Time::LocalNowTicks();
}

} // namespace CorvaFramework
