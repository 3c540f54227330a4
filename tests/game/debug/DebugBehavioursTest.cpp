// The device-test behaviour in a scene, driven through the keyboard and immediate-mode buttons of the
// engine: the keys mark the roles' plates and put a bubble over the own role, Space shows the command in
// a label made on first use, and button "A" sends the command to the loopback game server only when
// one is set.

#include <string>
#include <vector>

#include "framework/gui/GUIRichText.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/net/WireWriter.h"
#include "game/debug/SlefTest.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/testkit/InputDriver.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaTest::Bytes;
using Platform::Engine::Input;
using Platform::Engine::KeyCode;
using Platform::Testkit::InputDriver;

constexpr uint64_t SelfId = 4294967301;
constexpr uint64_t OtherId = 4294967302;
constexpr uint64_t NpcId = 3458764513820540929ull;

class SlefTestTest : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override { CorvaFramework::InstallGUIServices(); }
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        ASSERT_NE(CorvaFramework::Modules::GUI(), nullptr);
        self = Roles().CreateSelf(eRoleType::Player, SelfId);
        other = Roles().GetOrCreateRole(eRoleType::Player, OtherId);
        npc = Roles().GetOrCreateRole(eRoleType::Npc, NpcId);
        ASSERT_TRUE(self != nullptr && other != nullptr && npc != nullptr);
        // The players are among those shown, so that their plates keep what they are asked.
        self->Data()->SetIsLimitVisible(true);
        other->Data()->SetIsLimitVisible(true);
        behaviour = Platform::Engine::SceneObject::Create("SlefTest")->AddComponent<SlefTest>();
        Step();
        seen = server.Frames().size();
    }

    // The keys go down together in one frame and come up in the next.
    void Press(const std::vector<KeyCode>& keys)
    {
        for (KeyCode key : keys)
        {
            Input::QueueKeyDown(key);
        }
        Step();
        for (KeyCode key : keys)
        {
            Input::QueueKeyUp(key);
        }
        Step();
    }

    std::vector<size_t> Queued() const
    {
        return {self->Name()->QueuedCount(), other->Name()->QueuedCount(), npc->Name()->QueuedCount()};
    }

    std::optional<Bytes> NextCommand()
    {
        return NextBodyOf(3, NetworkProtocol::GMCommandReq::protocolid, seen);
    }

    Role* self = nullptr;
    Role* other = nullptr;
    Role* npc = nullptr;
    SlefTest* behaviour = nullptr;
    size_t seen = 0;
};

TEST_F(SlefTestTest, KeysMarkThePlatesAndShowTheCommand)
{
    struct Case
    {
        const char* name;
        std::vector<KeyCode> keys;
        // Records each plate queued: own role, another player, an NPC.
        std::vector<size_t> queued;
        bool label;
    };
    const std::vector<Case> cases = {
        {"J: the team tag on every plate, the bubble over the own role", {KeyCode::J}, {2, 1, 1}, false},
        {"I: the fight tag likewise", {KeyCode::I}, {2, 1, 1}, false},
        {"K: the bubble only", {KeyCode::K}, {1, 0, 0}, false},
        {"another key: nothing", {KeyCode::A}, {0, 0, 0}, false},
        {"Space with J: the marks, then the label", {KeyCode::J, KeyCode::Space}, {2, 1, 1}, true},
    };
    behaviour->cmd = "additem";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<size_t> before = Queued();
        Press(c.keys);
        const std::vector<size_t> after = Queued();
        EXPECT_EQ((std::vector<size_t>{after[0] - before[0], after[1] - before[1], after[2] - before[2]}),
                  c.queued);
        EXPECT_EQ(behaviour->text != nullptr, c.label);
    }
    ASSERT_NE(behaviour->text, nullptr);
    EXPECT_EQ(behaviour->text->TextString(), "additem");
}

TEST_F(SlefTestTest, TheFirstSpaceMakesTheLabelAndSetsItInTheSameFrame)
{
    behaviour->cmd = "level";
    Input::QueueKeyDown(KeyCode::Space);
    Step();
    ASSERT_NE(behaviour->text, nullptr);
    EXPECT_EQ(behaviour->text->TextString(), "level");
    EXPECT_EQ(behaviour->text->Key(), "testRichtext");
    Input::QueueKeyUp(KeyCode::Space);
    Step();

    // A second press keeps the label and shows the command as it is now.
    const auto label = behaviour->text;
    behaviour->cmd = "money";
    Press({KeyCode::Space});
    EXPECT_EQ(behaviour->text, label);
    EXPECT_EQ(behaviour->text->TextString(), "money");
}

TEST_F(SlefTestTest, ButtonASendsTheCommandOnlyWhenOneIsSet)
{
    EXPECT_TRUE(InputDriver::ClickButton("A"));
    EXPECT_TRUE(InputDriver::ClickButton("B"));
    behaviour->cmd = "additem";
    behaviour->param = "1001 5";
    EXPECT_TRUE(InputDriver::ClickButton("A"));
    // The first command the server sees is the one sent after the command was set.
    auto expected = NetworkProtocol::GMCommandReq::Create();
    expected->cmd = "additem";
    expected->param = "1001 5";
    CorvaFramework::WireWriter writer;
    NetworkProtocol::GMCommandReq::ToStream(writer, *expected);
    EXPECT_EQ(NextCommand(), std::optional<Bytes>(Bytes(writer.Bytes().begin(), writer.Bytes().end())));
}

} // namespace
