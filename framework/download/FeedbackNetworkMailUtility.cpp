#include "framework/download/FeedbackNetworkMailUtility.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "framework/base/ClassStatic.h"
#include "framework/download/SmtpMail.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{

void JoinWorker(struct FeedbackState& state);

struct FeedbackState
{
    std::atomic<bool> m_isSend{false};
    float m_LaseFeedbackTime = 0.0f;
    std::mutex workerLock;
    std::thread worker;
    // Ends a running send soon (the reset and the process's end never wait out a slow server).
    std::atomic<bool> stop{false};

    ~FeedbackState()
    {
        stop = true;
        JoinWorker(*this);
    }
};

void JoinWorker(FeedbackState& state)
{
    std::thread done;
    {
        std::lock_guard<std::mutex> guard(state.workerLock);
        done = std::move(state.worker);
    }
    if (done.joinable())
    {
        done.join();
    }
}

void ResetFeedback(FeedbackState& state)
{
    state.stop = true;
    JoinWorker(state);
    state.stop = false;
    state.m_isSend = false;
    state.m_LaseFeedbackTime = 0.0f;
}

FeedbackState& State()
{
    return ClassStatic<FeedbackState>(&ResetFeedback);
}

} // namespace

void FeedbackNetworkMailUtility::Send(const std::string& subject, const std::string& body,
                                      const std::string& attachmentPath)
{
    FeedbackState& state = State();
    if (state.m_isSend)
    {
        CDebug::Log("Please wait for the feedback unfinished!");
        return;
    }
    const auto now = static_cast<float>(Platform::Engine::Time::RealtimeSinceStartup());
    if (now < state.m_LaseFeedbackTime + MinInterval)
    {
        CDebug::Log("Not allowed to send feedback frequently!");
        return;
    }
    const SmtpSettings settings = SmtpSettings::Read();
    if (!settings.Complete())
    {
        CDebug::Log("The feedback mail is not set up; the report stays on disk.");
        return;
    }
    try
    {
        SmtpMail mail{SenderName, subject, body, false, attachmentPath};
        // The worker of an earlier mail has ended its send; reap it before starting the next.
        JoinWorker(state);
        state.m_isSend = true;
        {
            std::lock_guard<std::mutex> guard(state.workerLock);
            state.worker = std::thread([mail = std::move(mail), settings, &state] {
                SendCompletedEventHandler(SmtpMailTransport::Send(mail, settings, &state.stop));
            });
        }
        state.m_LaseFeedbackTime = now;
        CDebug::Log("Request to send feedback...");
    }
    catch (const std::exception& e)
    {
        state.m_isSend = false;
        CDebug::Log(e.what());
    }
}

void FeedbackNetworkMailUtility::SendCompletedEventHandler(const std::string& error)
{
    if (!error.empty())
    {
        CDebug::Log(error);
    }
    CDebug::Log("Feedback completed.");
    State().m_isSend = false;
}

bool FeedbackNetworkMailUtility::IsSending()
{
    return State().m_isSend;
}

float FeedbackNetworkMailUtility::LastFeedbackTime()
{
    return State().m_LaseFeedbackTime;
}

void FeedbackNetworkMailUtility::Join()
{
    JoinWorker(State());
}

} // namespace CorvaFramework
