/*
 * Passes each notice of the global module to the hook installed for it, or logs it when there is
 * none; a notice is never both hooked and logged here. Register creates the handler that the
 * protocol router calls. The hooks are looked up anew for each notice, so a layer may install them
 * before or after Register.
 */
#include "game/app/GlobalImpl.h"

#include <memory>

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/ProtocolRouter.h"
#include "framework/text/LogText.h"
#include "protocol/messages/GlobalMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{
struct Registration
{
    // Owns the handler. The router is given only its raw pointer, so the handler has to live as
    // long as the router may call it.
    std::unique_ptr<GlobalImpl> handler;
};

Registration& State()
{
    return CorvaFramework::ClassStatic<Registration>();
}

// No chat data manager or message box yet: the notice is logged so it is not lost silently.
void Unhandled(const char* what, const std::string& text)
{
    CDebug::Log("global notice {0} (not shown yet): {1}", what, CorvaFramework::LogSafeText(text));
}
} // namespace

GlobalNoticeHooks& GlobalNoticeHooks::Current()
{
    return CorvaFramework::ClassStatic<GlobalNoticeHooks>();
}

void GlobalImpl::Register()
{
    Registration& state = State();
    // Without this check a second call would destroy the handler whose address the router already
    // has, and add another.
    if (state.handler)
    {
        return;
    }
    state.handler = std::make_unique<GlobalImpl>();
    Global::PackagePools().SetBufferPoolCount(PackageBufferPoolCount);
    CorvaFramework::ProtocolRouter::Instance().AddListener(state.handler.get());
}

GlobalImpl* GlobalImpl::Registered()
{
    return State().handler.get();
}

void GlobalImpl::OnRecv_ErrorAck(NetworkProtocol::ErrorAck& protocol)
{
    if (auto& hook = GlobalNoticeHooks::Current().OnRecvErrorAck)
    {
        hook(protocol);
        return;
    }
    // Code and detail share one line: ecode 7 with detail "full" is logged as "7 full".
    Unhandled("ErrorAck", std::to_string(protocol.ecode) + " " + protocol.detail);
}

void GlobalImpl::OnRecv_TopMsgNtf(NetworkProtocol::TopMsgNtf& protocol)
{
    if (auto& hook = GlobalNoticeHooks::Current().OnRecv_TopMsgNtf)
    {
        hook(protocol);
        return;
    }
    Unhandled("TopMsgNtf", protocol.msg);
}

void GlobalImpl::OnRecv_BottomMsgNtf(NetworkProtocol::BottomMsgNtf& protocol)
{
    if (auto& hook = GlobalNoticeHooks::Current().OnRecv_BottomMsgNtf)
    {
        hook(protocol);
        return;
    }
    Unhandled("BottomMsgNtf", protocol.msg);
}

void GlobalImpl::OnRecv_TipsMsgNtf(NetworkProtocol::TipsMsgNtf& protocol)
{
    if (auto& hook = GlobalNoticeHooks::Current().OnRecvTipsMsgNtf_Global)
    {
        hook(protocol);
        return;
    }
    Unhandled("TipsMsgNtf", protocol.msg);
}

void GlobalImpl::OnRecv_PopDlgMsgNtf(NetworkProtocol::PopDlgMsgNtf& protocol)
{
    // The notice's type does not change the box.
    PopDlgMessageBox box;
    // The text is copied, so a hook may keep its own copy of the box after the message has gone
    // back to the pool. The other fields keep the defaults of PopDlgMessageBox.
    box.text = protocol.msg;
    if (auto& hook = GlobalNoticeHooks::Current().SendMessageBox)
    {
        hook(box);
        return;
    }
    Unhandled("PopDlgMsgNtf", box.text);
}

} // namespace CorvaGame
