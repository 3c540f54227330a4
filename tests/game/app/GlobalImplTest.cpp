// The global module's handlers behind the protocol router: notices reach their hooks (or the log),
// a pop-up notice of any type makes the same message box, and the other messages are dropped.

#include <string>
#include <vector>

#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/ProtocolRouter.h"
#include "framework/gui/script/GUIServices.h"
#include "game/app/Client.h"
#include "game/app/GlobalImpl.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/gui/MessageBoxServices.h"
#include "protocol/messages/GlobalMessages.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/gui/MessageBoxRecords.h"
#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace NetworkProtocol;
using CorvaFramework::ProtocolRouter;

class GlobalImplTest : public CorvaTest::EngineTest
{
protected:
    // Registering twice before every test means a handler that was added twice would show up in
    // the results, as a second message box for one notice or a second entry from one hook.
    GlobalImplTest()
    {
        GlobalImpl::Register();
        GlobalImpl::Register(); // once only
    }
    // The message is turned into its body bytes and sent through a pooled package, so a handler
    // works on what was decoded and not on the object the test built. The ids come from the
    // message type itself. The result is the router's answer, which the tests expect to be true
    // even for a notice that is only logged or dropped.
    template <class M> bool Receive(const M& message)
    {
        const auto body = MessageTest::Body(message);
        auto package = packages.PopByBuffer(M::moudleid, M::protocolid, body, body.size());
        return ProtocolRouter::Instance().Dispatch(package.get());
    }

    CorvaFramework::ProtocolPackagePool packages;
};

TEST_F(GlobalImplTest, RegisteredOnceWithItsPackageBufferPool)
{
    ASSERT_NE(GlobalImpl::Registered(), nullptr);
    // Addresses are compared: the router has to hand out the module's own pool object, not an
    // equal one.
    EXPECT_EQ(ProtocolRouter::Instance().GetPackagePools(Global::ModuleId), &Global::PackagePools());
    EXPECT_EQ(Global::PackagePools().BufferPoolMaxCount(), 40);
}

// The box goes to the client's message box manager, as the box layer's registration joins them.
TEST_F(GlobalImplTest, PopUpNoticeOfAnyTypeShowsTheSameMessageBox)
{
    // The kernel modules, the GUI services and the box registration come before the client's
    // initialization, because the message box manager is expected to exist straight after it.
    CorvaTest::StartedKernelModules modules(harness);
    CorvaFramework::InstallGUIServices();
    RegisterMessageBoxServices();
    Client::Instance().OnInitialization();
    ASSERT_NE(Managers::MessageBox(), nullptr);
    // Both ends of the byte's range and one value between them.
    for (uint8_t type : {0, 3, 255})
    {
        auto notice = PopDlgMsgNtf::Create();
        notice->type = type;
        notice->msg = "维护通知 " + std::to_string(type);
        EXPECT_TRUE(Receive(*notice));
    }
    std::vector<std::string> expected;
    for (int type : {0, 3, 255})
    {
        // Only the number inside the text differs between the records. Type 3 gives "维护通知 3" with
        // the same buttons, sizes and colour as types 0 and 255, so the type has no say in how the
        // box looks.
        expected.push_back("DonotNeedSure|PopDlgMsgNtf|维护通知 " + std::to_string(type) +
                           "||||Basic|确定|取消|提示|130|46|178,92,30,255|0||0");
    }
    EXPECT_EQ(CorvaTest::MessageBoxRecords(), expected) << "one handler, registered once";
    // The client and the manager factory are reached statically and do not go away with the
    // fixture, so the test undoes its own set-up.
    Client::Instance().Release();
    ManagerFactory::Unregister("CorvaGame.MessageBoxManger");
    ManagerFactory::Unregister("CorvaGame.MessageBubbleManager");
}

TEST_F(GlobalImplTest, ErrorsAndNoticesReachTheChatHooks)
{
    // One list serves all four hooks. The prefix tells which hook ran and the payload which
    // message it got, so a mix-up, a loss or a wrong order changes the list.
    std::vector<std::string> seen;
    auto& hooks = GlobalNoticeHooks::Current();
    hooks.OnRecvErrorAck = [&](ErrorAck& m) { seen.push_back("error " + std::to_string(m.ecode)); };
    hooks.OnRecv_TopMsgNtf = [&](TopMsgNtf& m) { seen.push_back("top " + m.msg); };
    hooks.OnRecv_BottomMsgNtf = [&](BottomMsgNtf& m) { seen.push_back("bottom " + m.msg); };
    hooks.OnRecvTipsMsgNtf_Global = [&](TipsMsgNtf& m) { seen.push_back("tips " + m.msg); };
    auto error = ErrorAck::Create();
    error->ecode = 17;
    auto top = TopMsgNtf::Create();
    top->msg = "t";
    auto bottom = BottomMsgNtf::Create();
    bottom->msg = "b";
    auto tips = TipsMsgNtf::Create();
    tips->msg = "p";
    EXPECT_TRUE(Receive(*error));
    EXPECT_TRUE(Receive(*top));
    EXPECT_TRUE(Receive(*bottom));
    EXPECT_TRUE(Receive(*tips));
    EXPECT_EQ(seen, (std::vector<std::string>{"error 17", "top t", "bottom b", "tips p"}));
}

// Until the chat and message box layers install their hooks the notices are logged; a centre notice is
// decoded and dropped.
TEST_F(GlobalImplTest, WithoutHooksNoticesAreLoggedAndOthersDropped)
{
    CorvaTest::CDebugCapture log;
    auto dialog = PopDlgMsgNtf::Create();
    dialog->msg = "server restarts";
    EXPECT_TRUE(Receive(*dialog));
    EXPECT_TRUE(log.Contains("PopDlgMsgNtf (not shown yet): server restarts"));
    // Without this the dialog's line would still be in the capture and the check for an empty log
    // below could not hold.
    log.Clear();
    auto centre = CenterMsgNtf::Create();
    EXPECT_TRUE(Receive(*centre));
    EXPECT_TRUE(log.Texts().empty());
}

} // namespace
