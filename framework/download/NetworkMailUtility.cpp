#include "framework/download/NetworkMailUtility.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/base/ClassStatic.h"
#include "framework/download/SmtpMail.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

namespace
{

void StopWorker(struct MailState& state);

struct MailState
{
    ~MailState() { StopWorker(*this); }

    std::mutex lock;
    std::condition_variable wake;
    std::thread m_Thread;
    std::string m_Subject;
    std::string m_Body;
    std::string m_ImgDir;
    std::atomic<bool> m_Running{false};
    // A mail waits for the worker.
    bool pending = false;
    std::atomic<bool> stop{false};
};

void StopWorker(MailState& state)
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.stop = true;
        worker = std::move(state.m_Thread);
    }
    state.wake.notify_all();
    if (worker.joinable())
    {
        worker.join();
    }
    std::lock_guard<std::mutex> guard(state.lock);
    state.stop = false;
    state.pending = false;
    state.m_Subject.clear();
    state.m_Body.clear();
    state.m_ImgDir.clear();
    state.m_Running = false;
}

MailState& State()
{
    return ClassStatic<MailState>(&StopWorker);
}

} // namespace

void NetworkMailUtility::Send(const std::string& subject, const std::string& body, const std::string& attachmentPath)
{
    MailState& state = State();
    bool expected = false;
    if (!state.m_Running.compare_exchange_strong(expected, true))
    {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.m_Subject = subject;
        state.m_Body = body;
        state.m_ImgDir = attachmentPath;
        state.pending = true;
        if (!state.m_Thread.joinable())
        {
            state.m_Thread = std::thread(&NetworkMailUtility::OnExcute);
        }
    }
    state.wake.notify_all();
}

void NetworkMailUtility::OnExcute()
{
    MailState& state = State();
    while (true)
    {
        std::string subject;
        std::string body;
        std::string image;
        {
            std::unique_lock<std::mutex> guard(state.lock);
            state.wake.wait(guard, [&state] { return state.pending || state.stop; });
            if (state.stop)
            {
                return;
            }
            state.pending = false;
            subject = state.m_Subject;
            body = state.m_Body;
            image = state.m_ImgDir;
        }
        OnSendMail(subject, body, image);
    }
}

void NetworkMailUtility::OnSendMail(const std::string& subject, const std::string& body,
                                    const std::string& attachmentPath)
{
    MailState& state = State();
    try
    {
        // SmtpMail attaches only a file that exists.
        const SmtpMail mail{SenderName, subject, EscapeHtml(body), true, attachmentPath};
        const std::string error = SmtpMailTransport::Send(mail, SmtpSettings::Read(), &state.stop);
        if (!error.empty())
        {
            CDebug::Log(error);
        }
    }
    catch (const std::exception& e)
    {
        CDebug::Log(e.what());
    }
    state.m_Running = false;
}

void NetworkMailUtility::SendCompletedEventHandler()
{
    CDebug::Log("Send network mail completed");
}

void NetworkMailUtility::Exit()
{
    StopWorker(State());
}

bool NetworkMailUtility::IsRunning()
{
    return State().m_Running;
}

std::string NetworkMailUtility::EscapeHtml(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        case '\n': escaped += "<br>\n"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace CorvaFramework
