#include "framework/gui/BaseSystemMessageBox.h"

#include <utility>

#include "framework/base/CoroutineUtility.h"
#include "framework/net/NetHooks.h"
#include "platform/engine/Resources.h"

namespace CorvaFramework
{

namespace
{

// The box's look: a full-screen canvas, a back picture with the text above two buttons.
constexpr const char* SystemMessageBoxTemplate = "SystemMessageBox|Canvas,CanvasScaler\n"
                                                 "SystemMessageBox/Back|Image|0,0,600,320\n"
                                                 "SystemMessageBox/Back/Content|Text|0,50,520,160\n"
                                                 "SystemMessageBox/Back/OK|Image,Button|-130,-100,180,64\n"
                                                 "SystemMessageBox/Back/NO|Image,Button|130,-100,180,64\n";

} // namespace

BaseSystemMessageBox::~BaseSystemMessageBox()
{
    StopRelease();
}

void BaseSystemMessageBox::Display(const std::string& text, std::function<void(bool)> result)
{
    m_DisplayText = text;
    if (m_IsOpen)
    {
        // Only the newest caller waits for the player; the one it replaces hears NO first.
        if (std::function<void(bool)> replaced = std::exchange(m_Result, nullptr))
        {
            replaced(false);
        }
        Close();
    }
    Init();
    m_Result = std::move(result);
    m_Box->onClick = [this](bool answer) { OnClick(answer); };
    m_Box->Open(text);
}

void BaseSystemMessageBox::Init()
{
    m_IsOpen = true;
    if (m_Box)
    {
        StopRelease();
        m_Box->Open(m_DisplayText);
    }
    else
    {
        m_Box = std::make_unique<SystemMessageBox>();
    }
}

void BaseSystemMessageBox::OnClick(bool answer)
{
    Close();
    // The callback may display again, which replaces m_Result: call a copy.
    if (std::function<void(bool)> result = m_Result)
    {
        result(answer);
    }
}

void BaseSystemMessageBox::Close()
{
    if (m_Box)
    {
        m_Box->Close();
    }
    m_IsOpen = false;
    // One pending release at a time, or an older one would free a box the newer close still keeps.
    StopRelease();
    if (CoroutineUtility* host = CoroutineUtility::Instance())
    {
        m_ReleaseHost = host;
        _ReleaseBox = host->StartRoutine([this] { return ReleaseBox(); });
    }
}

void BaseSystemMessageBox::StopRelease()
{
    if (CoroutineUtility* host = m_ReleaseHost.Get(); host != nullptr && _ReleaseBox.IsRunning())
    {
        host->StopRoutine(_ReleaseBox);
    }
    _ReleaseBox.Reset();
    m_ReleaseHost.Reset();
}

Platform::Routine BaseSystemMessageBox::ReleaseBox()
{
    co_await Platform::WaitForSecondsRealtime{ReleaseDelaySeconds};
    if (!m_IsOpen)
    {
        m_Result = nullptr;
        if (m_Box)
        {
            m_Box->Destroy();
            m_Box.reset();
        }
    }
}

void InstallSystemMessageBoxServices()
{
    Platform::Engine::Resources::AddTemplate(SystemMessageBox::TemplatePath, SystemMessageBoxTemplate);
    NetHooks::Current().DisplaySystemBox = [](const std::string& text, std::function<void(bool)> result) {
        BaseSystemMessageBox::Instance().Display(text, std::move(result));
    };
}

} // namespace CorvaFramework
