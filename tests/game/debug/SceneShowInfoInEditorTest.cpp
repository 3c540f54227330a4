// The developer's scene panel on a running map with the own role, driven through the engine's keys and
// immediate-mode clicks: it exists only in debug mode, the key chord and the close button toggle it, the
// labels show the own role, "LogicY+1" rounds halves to even (only it takes up a far camera), the
// forbidden marks land on their tiles, the chat buttons put their GM lines on the bus, and the web tests
// send nothing while a setting is empty.
// The panel's two testers log what they receive.

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/device/DeviceUtility.h"
#include "framework/kernel/DebugMode.h"
#include "framework/message/BaseMessage.h"
#include "framework/model/CGameObject.h"
#include "game/app/Client.h"
#include "game/debug/EventTester.h"
#include "game/debug/SceneShowInfoInEditor.h"
#include "game/debug/SceneShowInfoInEditorAction.h"
#include "game/login/LoginManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneLogicData.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::SceneShowInfoInEditor;
using CorvaGame::SceneShowInfoInEditorAction;
using Platform::Engine::GUI;
using Platform::Engine::GUIDrawCommand;
using Platform::Engine::Input;
using Platform::Engine::KeyCode;

constexpr uint64_t kSelf = 4294967301;

// The client's managers once a frame, as the application's frame routine runs them.
class ClientUpdater : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaGame::Client::Instance().Update(); }
};

// What the chat-send message carries.
struct ChatListener
{
    void OnChat(const CorvaFramework::BaseMessage& message)
    {
        sent.emplace_back(message.Get<std::string>(0), message.Get<std::string>(1));
    }
    std::vector<std::pair<std::string, std::string>> sent;
};

class SceneShowInfoInEditorTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // Tall enough that every row of the panel is on screen.
        Platform::Engine::Screen::SetResolution(1280, 2000);
        self = OpenMapWithSelf(kSelf);
        ASSERT_NE(self, nullptr);
        self->Data()->SetNickName("Tester");
        CorvaGame::Managers::Scene()->Scene()->Data().SetSceneName("map_panel_scene");
        terrain =
            Platform::Engine::SceneObject::Create("Terrain")->AddComponent<CorvaGame::SceneTerrainFlag>();
        Platform::Engine::SceneObject::Create("ClientUpdater")->AddComponent<ClientUpdater>();
        CorvaGame::RoleCamera::SetManualControl(true);
        Bus().Register(CorvaGame::NOTIFY::SendChatMsg, {&chat, &ChatListener::OnChat});
        Step();
    }
    void TearDown() override
    {
        Bus().UnRegister(CorvaGame::NOTIFY::SendChatMsg, {&chat, &ChatListener::OnChat});
        CorvaGame::RoleCamera::SetManualControl(false);
        CorvaFramework::DebugMode::Set(false);
        SceneShowInfoInEditorAction::SetActiveState(false);
        RoleServerFixture::TearDown();
    }

    // Held keys go down in one frame, F1 in the next, and all come up after.
    void Chord(bool withModifiers)
    {
        const std::vector<KeyCode> held =
            withModifiers ? std::vector<KeyCode>{KeyCode::LeftShift, KeyCode::LeftControl, KeyCode::LeftAlt}
                          : std::vector<KeyCode>{KeyCode::LeftShift, KeyCode::LeftAlt};
        for (KeyCode key : held)
        {
            Input::QueueKeyDown(key);
        }
        Step();
        Input::QueueKeyDown(KeyCode::F1);
        Step();
        Input::QueueKeyUp(KeyCode::F1);
        for (KeyCode key : held)
        {
            Input::QueueKeyUp(key);
        }
        Step();
    }
    // The panel shown on the running map, in debug mode.
    SceneShowInfoInEditor* OpenPanel()
    {
        CorvaFramework::DebugMode::Set(true);
        SceneShowInfoInEditorAction::OnTestCommand(true);
        Step(2);
        SceneShowInfoInEditor* panel = SceneShowInfoInEditor::Instance();
        return panel != nullptr && panel->Enabled() ? panel : nullptr;
    }
    void Click(const std::string& label)
    {
        GUI::QueueButtonClick(label);
        Step();
        EXPECT_TRUE(GUI::ButtonClickTaken()) << label;
    }
    static std::vector<std::string> Texts(GUIDrawCommand::Kind kind)
    {
        std::vector<std::string> texts;
        for (const GUIDrawCommand& command : GUI::LastPass())
        {
            if (command.kind == kind)
            {
                texts.push_back(command.text);
            }
        }
        return texts;
    }
    static std::vector<GUIDrawCommand> Marks()
    {
        std::vector<GUIDrawCommand> marks;
        for (const GUIDrawCommand& command : GUI::LastPass())
        {
            if (command.kind == GUIDrawCommand::Kind::Label && command.text == "X")
            {
                marks.push_back(command);
            }
        }
        return marks;
    }
    static CorvaGame::ISceneTask* PanelTask()
    {
        return CorvaGame::Managers::Scene()->Scene()->Adapter().Task(
            std::string(SceneShowInfoInEditorAction::TaskKey));
    }

    CorvaGame::Role* self = nullptr;
    CorvaGame::SceneTerrainFlag* terrain = nullptr;
    ChatListener chat;
};

TEST_F(SceneShowInfoInEditorTest, OnlyInDebugModeThePanelJoinsTheMapAndTheKeyChordTogglesIt)
{
    // Outside debug mode neither the command nor a task made by hand brings a panel.
    SceneShowInfoInEditorAction::OnTestCommand(true);
    EXPECT_FALSE(SceneShowInfoInEditorAction::IsActiveState());
    EXPECT_FALSE(SceneShowInfoInEditorAction::AddToRunningMap());
    EXPECT_EQ(PanelTask(), nullptr);
    auto byHand = std::make_shared<CorvaGame::SceneTaskLoader>();
    byHand->AddAction(std::make_shared<SceneShowInfoInEditorAction>(),
                      CorvaGame::TaskRuleFactory::Instance().EmptyRule());
    byHand->Start();
    Step();
    EXPECT_EQ(SceneShowInfoInEditor::Instance(), nullptr);

    CorvaFramework::DebugMode::Set(true);
    ASSERT_TRUE(SceneShowInfoInEditorAction::AddToRunningMap());
    ASSERT_TRUE(SceneShowInfoInEditorAction::AddToRunningMap()) << "once per map";
    Step();
    SceneShowInfoInEditor* panel = SceneShowInfoInEditor::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->GetSceneObject(), &terrain->GetSceneObject());
    EXPECT_FALSE(panel->Enabled());
    EXPECT_TRUE(Texts(GUIDrawCommand::Kind::Button).empty());

    Chord(false);
    EXPECT_FALSE(panel->Enabled()) << "Left Control is not held";
    Chord(true);
    EXPECT_TRUE(panel->Enabled());
    EXPECT_TRUE(SceneShowInfoInEditorAction::IsActiveState());
    Step();
    const auto buttons = Texts(GUIDrawCommand::Kind::Button);
    EXPECT_EQ(buttons.front(), "LogicY+1");
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "测试云网关"), buttons.end());
    Chord(true);
    EXPECT_FALSE(panel->Enabled());

    // The close button wants it hidden; the action hides it in the next frame.
    SceneShowInfoInEditorAction::OnTestCommand(true);
    Step(2);
    ASSERT_TRUE(panel->Enabled());
    Click("关闭操作列表");
    Step();
    EXPECT_FALSE(panel->Enabled());
    EXPECT_FALSE(SceneShowInfoInEditorAction::IsActiveState());

    // The panel goes with the terrain node.
    Platform::Engine::Object::Destroy(&terrain->GetSceneObject());
    Step();
    EXPECT_EQ(SceneShowInfoInEditor::Instance(), nullptr);
}

TEST_F(SceneShowInfoInEditorTest, LabelsShowTheOwnRoleAndLogicYRoundsHalvesToEven)
{
    ASSERT_NE(OpenPanel(), nullptr);
    const auto labels = Texts(GUIDrawCommand::Kind::Label);
    const CorvaFramework::Tile tile = self->Model()->LogicPos();
    EXPECT_EQ(labels.at(0), "场景名称：map_panel_scene");
    EXPECT_EQ(labels.at(1), "角色：Tester");
    EXPECT_EQ(labels.at(2), "坐标：" + std::to_string(tile.x) + "," + std::to_string(tile.z));

    CorvaGame::RoleCamera* camera = self->Camera();
    ASSERT_NE(camera, nullptr);
    struct Case
    {
        float cameraZ;
        const char* button;
        double expected;
    };
    const Case cases[] = {
        {100.5F, "LogicY+1", 102.0}, // far from the kept value: 100.5 + 1 = 101.5, to even
        {102.0F, "LogicY-1", 101.0},       {101.0F, "LogicY+1", 102.0},
        {150.0F, "LogicY+1", 102.0 + 1.0}, // within 80 of the kept value: the camera's z is not taken
        {2.5F, "LogicY-1", 102.0},         // the downward step never takes the camera's z
        {2.5F, "LogicY+1", 4.0},           // far: 2.5 + 1 = 3.5, to even
    };
    for (const Case& c : cases)
    {
        camera->SettttttSceneCamera(c.cameraZ);
        Click(c.button);
        EXPECT_DOUBLE_EQ(SceneShowInfoInEditor::TestZZZZ(), c.expected) << c.cameraZ << " " << c.button;
        EXPECT_FLOAT_EQ(camera->LocalPosition().z, static_cast<float>(c.expected));
    }
}

TEST_F(SceneShowInfoInEditorTest, ForbiddenMarksLandOnTheForbiddenTilesInViewButNotOnPenetrableOnes)
{
    // 80 by 126 tiles: the whole view lies on the grid.
    CorvaGame::SceneLogicData& logic = CorvaGame::Managers::Scene()->Scene()->Data().LogicData();
    logic.SetTileXZ(80, 126);
    logic.SetTileType(3, 100, 1);
    logic.SetTileType(4, 100, 1 | 8);
    logic.SetTileType(79, 1, 1);
    ASSERT_NE(OpenPanel(), nullptr);
    // left = 6.48 - 12.8 / 2 = 0.08, top = 10.08 + 20 / 2 = 20.08: the first tile is (0, 125).
    const auto& sceneCamera = CorvaGame::RoleCamera::SceneCameraObject();
    ASSERT_NE(sceneCamera, nullptr);
    sceneCamera->LocalPositionX(6.48F);
    sceneCamera->LocalPositionZ(10.08F);
    Step();
    EXPECT_TRUE(Marks().empty());

    Click("显示阻挡");
    Step();
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 2u);
    const float scale = SceneShowInfoInEditor::CameraSizeScale();
    EXPECT_FLOAT_EQ(scale, CorvaGame::Managers::Scene()->CameraSize() / 10.0F);
    // Tile (3, 100) is column 3, row 25 of the view.
    EXPECT_NEAR(marks[0].position.x, (100.0F * (0.0F - 0.08F) + 3 * 16.0F) / scale, 0.01);
    EXPECT_NEAR(marks[0].position.y, (100.0F * (125 * 0.16F - 20.08F) + 25 * 16.0F) / scale, 0.01);
    EXPECT_FLOAT_EQ(marks[0].position.width, 20.0F);
    EXPECT_NEAR(marks[1].position.x, (100.0F * (0.0F - 0.08F) + 79 * 16.0F) / scale, 0.01);
    // The red text style, centred; the GUI tint stays white.
    EXPECT_EQ(marks[0].textColor, (Platform::Engine::Color{1.0F, 0.0F, 0.0F, 0.6F}));
    EXPECT_EQ(marks[0].alignment, Platform::Engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(marks[0].fontSize, 18);
    EXPECT_EQ(marks[0].color, (Platform::Engine::Color{1.0F, 1.0F, 1.0F, 1.0F}));

    Click("不显示阻挡");
    Step();
    EXPECT_TRUE(Marks().empty());
}

TEST_F(SceneShowInfoInEditorTest, ChatButtonsSendTheirLinesAndTheWebTestsSendNothingWithoutTheirSettings)
{
    ASSERT_NE(OpenPanel(), nullptr);
    for (const char* button : {"飞到长安城", "飞到傲来村", "启动战斗", "结束战斗", "重新加载脚本"})
    {
        Click(button);
    }
    // The bus hands a message on at its next dispatch.
    Step();
    EXPECT_EQ(chat.sent,
              (std::vector<std::pair<std::string, std::string>>{
                  {"1", "@mv 长安城"}, {"1", "@mv 傲来村"}, {"1", "@omf"}, {"1", "@ka"}, {"1", "@@rs"}}));

    // The settings are empty in the tests' deployment.
    Click("测试Web请求");
    Click("发送验证码");
    Click("绑定手机号");
    Click("测试OEM加密");
    EXPECT_EQ(SceneShowInfoInEditor::TestNum(), 1) << "no request counted";
    EXPECT_EQ(CorvaGame::LoginManager::Instance().CurOperation(), CorvaGame::LoginManager::Operation::None);
    for (const char* line :
         {"测试Web请求: the settings overlay.web.url and overlay.test.user must both be set",
          "发送验证码: the setting overlay.test.phone is empty", "绑定手机号: the setting",
          "测试OEM加密: no server-list address or cipher"})
    {
        EXPECT_TRUE(log.Contains(line)) << line;
    }

    // The server-list test's header text starts with the Base64 text of the device's network address.
    const std::string stflag = SceneShowInfoInEditor::OEMStFlagText();
    const std::string address = CorvaFramework::DeviceUtility::GetMACInfo();
    const std::string device = CorvaFramework::CryptoUtility::ToBase64(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(address.data()), address.size()));
    EXPECT_EQ(stflag.rfind(device + "::::::::" + Platform::Engine::Application::Identifier() + ",", 0), 0u)
        << stflag;

    // The keep-alive test switch flips.
    ASSERT_NE(CorvaGame::Managers::Net(), nullptr);
    const bool before = CorvaGame::Managers::Net()->TestSend();
    Click("心跳发送开关");
    EXPECT_NE(CorvaGame::Managers::Net()->TestSend(), before);
}

TEST_F(SceneShowInfoInEditorTest, TheHangTestSendsItsFirstCountOnThePassAfterThePress)
{
    ASSERT_NE(OpenPanel(), nullptr);
    Click("测试挂起");
    EXPECT_EQ(SceneShowInfoInEditor::Instance()->TestTimeTimes0(), 0) << "nothing on the pass of the press";
    // The kept time starts at 0: the next pass is long past three seconds after it.
    Step();
    ASSERT_EQ(SceneShowInfoInEditor::Instance()->TestTimeTimes0(), 1);
    Step(3);
    EXPECT_EQ(SceneShowInfoInEditor::Instance()->TestTimeTimes0(), 1) << "the next count waits three seconds";
    EXPECT_EQ(chat.sent, (std::vector<std::pair<std::string, std::string>>{{"1", "测试次数：1"}}));
}

TEST(SceneInfoTestersTest, TheEventTesterKeepsAndLogsTheNumberItsListenersGet)
{
    CorvaTest::CDebugCapture log;
    CorvaGame::EventTester tester;
    EXPECT_EQ(tester.LocalNum(), -999);
    tester.AddListener([&](const CorvaGame::EventTesterArgs& args) { tester.OnEvent(args); });
    tester.Raise(42);
    EXPECT_EQ(tester.LocalNum(), 42);
    EXPECT_TRUE(log.Contains("m_LocalNum :42"));
}

} // namespace
