#pragma once
// The handlers of the game server's global module (7): error replies and the server's notices. Errors,
// top, bottom and tip notices go to the chat data manager, pop-up notices become a message box. The
// layers built on the shell install them in GlobalNoticeHooks (the message boxes do); a notice without
// its hook is logged.
// The other messages of the module keep the dispatcher's handlers, which drop them. Main thread, during
// package dispatch; message objects go back to their pool when a handler returns, so nothing keeps them.

#include <cstdint>
#include <functional>
#include <string>

#include "protocol/dispatch/Global.h"

namespace CorvaGame
{

// The message box a pop-up notice shows (MessageBoxManger.SendMessageBox's arguments).
struct PopDlgMessageBox
{
    std::string boxType = "DonotNeedSure";
    std::string key = "PopDlgMsgNtf";
    std::string text;
    std::string script;
    std::string sureFunction;
    std::string cancelFunction;
    std::string style = "Basic";
    std::string sureText = "确定";
    std::string cancelText = "取消";
    std::string title = "提示";
    int32_t width = 130;
    int32_t height = 46;
    std::string color = "178,92,30,255";
    int32_t countdown = 0;
    std::string countdownPosition = "TopLeft";
};

// Where the notices go; an empty hook logs the notice instead.
struct GlobalNoticeHooks
{
    std::function<void(NetworkProtocol::ErrorAck&)> OnRecvErrorAck;
    std::function<void(NetworkProtocol::TopMsgNtf&)> OnRecv_TopMsgNtf;
    std::function<void(NetworkProtocol::BottomMsgNtf&)> OnRecv_BottomMsgNtf;
    std::function<void(NetworkProtocol::TipsMsgNtf&)> OnRecvTipsMsgNtf_Global;
    std::function<void(const PopDlgMessageBox&)> SendMessageBox;

    // Class-wide; reset with the class-wide state.
    static GlobalNoticeHooks& Current();
};

class GlobalImpl : public Global
{
public:
    static constexpr int32_t PackageBufferPoolCount = 40;

    // Creates the one handler, sets the module's package buffer pool to 40 and adds it to the protocol
    // router; once.
    static void Register();
    // The registered handler, or none.
    static GlobalImpl* Registered();

    void OnRecv_ErrorAck(NetworkProtocol::ErrorAck& protocol) override;
    void OnRecv_TopMsgNtf(NetworkProtocol::TopMsgNtf& protocol) override;
    void OnRecv_BottomMsgNtf(NetworkProtocol::BottomMsgNtf& protocol) override;
    void OnRecv_TipsMsgNtf(NetworkProtocol::TipsMsgNtf& protocol) override;
    void OnRecv_PopDlgMsgNtf(NetworkProtocol::PopDlgMsgNtf& protocol) override;
};

} // namespace CorvaGame
