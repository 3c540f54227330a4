#pragma once
// Measures the frame rate twice a second and turns it into the per-frame work budgets of the client's
// producers and consumers; also runs the low-power rule (in the game and idle for too long).
// Main thread, except the static readers marked "any thread".

#include <atomic>
#include <cstdint>
#include <functional>

#include "framework/base/Singleton.h"

namespace CorvaFramework
{

class ProfilerModule : public Singleton<ProfilerModule>
{
public:
    static constexpr float f_UpdateInterval = 0.5f;
    // Seconds after which the asset bundle loader gives a load up.
    static constexpr float BUNDLE_LOADER_TIMEOUT = 12.0f;

    ProfilerModule();

    int NowFPS() const { return m_Fps; }
    float NowAccurateFPS() const { return m_fFps; }
    // Heap bytes in use, read without a collection.
    static std::int64_t TotalGCMemory();
    int NetBalanceConcurrencyValue() const { return m_BalanceConcurrencyReferenceValue; }
    int BundleBCRefValue() const { return m_BundleBalanceConcurrencyReferenceValue; }
    int MessageBalanceConcurrencyReferenceValue() const { return m_MessageBalanceConcurrencyReferenceValue; }
    int MessageTransferBalanceConcurrencyReferenceValue() const
    {
        return m_MessageTransferBalanceConcurrencyReferenceValue;
    }
    // Any thread.
    static int FileBCRefValue()
    {
        return m_FileBalanceConcurrencyReferenceValue.load(std::memory_order_relaxed);
    }
    static int FileIOInterval() { return m_FileIOIntervalValue.load(std::memory_order_relaxed); }
    static bool IsLowPower() { return m_IsLowPower.load(std::memory_order_relaxed); }
    static float RealtimeSinceStartup() { return m_RealtimeSinceStartup.load(std::memory_order_relaxed); }

    // Start values of a run.
    void Init();
    // Once a frame from the frame loop.
    void Update();
    void BeginSample(const char* /*name*/) {}
    void EndSample() {}
    // Restarts the idle time (user activity, launcher and loading steps).
    void MarkUsing();
    // Idle seconds after which low power begins; 0 or less switches the rule off.
    void SetLowPowerModeTime(float seconds) { m_LowPowerMode = seconds; }

    // Told when low power begins (true) or ends (false); one subscriber at a time.
    std::function<void(bool)> OnLowPower;

private:
    static float Now();
    void UpdateLowPower(float now);
    void UpdateBudgets();
    int Adjust(int value, bool loading) const;

    float m_LowPowerMode = 299.0f;
    float m_fLastInterval = 0.0f;
    int m_nFrames = 0;
    float m_fFps = 0.0f;
    int m_Fps = 0;
    int m_BalanceConcurrencyReferenceValue = 1000;
    int m_BundleBalanceConcurrencyReferenceValue = 100;
    int m_MessageBalanceConcurrencyReferenceValue = 1000;
    int m_MessageTransferBalanceConcurrencyReferenceValue = 20;
    float m_LastUseTime = 0.0f;
    float m_UseTimeDifference = 0.0f;

    // Read by worker threads without locks; a value one measurement old is harmless.
    static inline std::atomic<int> m_FileIOIntervalValue{100};
    static inline std::atomic<int> m_FileBalanceConcurrencyReferenceValue{10};
    static inline std::atomic<bool> m_IsLowPower{false};
    static inline std::atomic<bool> m_IsLastLowPower{false};
    static inline std::atomic<float> m_RealtimeSinceStartup{0.0f};
};

// A sample of memory and time that the message bus keeps per delivery pass.
class ProfileFrameInfo
{
public:
    ProfileFrameInfo() { Reset(); }
    // Takes a new sample.
    void Reset();
    static bool IsFrameWarn(const ProfileFrameInfo& /*previous*/, const ProfileFrameInfo& /*current*/)
    {
        return false;
    }

    std::int64_t memcnt = 0;
    std::int64_t tick = 0; // local date-time in 100 ns ticks
};

} // namespace CorvaFramework
