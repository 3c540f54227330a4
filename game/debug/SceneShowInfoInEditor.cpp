/*
 * Draws a column of debug labels and buttons over the running scene and carries out what they ask.
 * OnGUI lays the whole column out again on each pass through a Rows cursor, so the order of the
 * calls is the order on screen. A button acts directly on a manager, sends a chat command or
 * starts a web request whose reply is logged later on the main thread. Values that must outlive
 * one panel are kept in OverlayStatics, the rest in the panel. After the column, the blocked tiles
 * are marked over the scene when that is switched on.
 */
#include "game/debug/SceneShowInfoInEditor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/device/DeviceUtility.h"
#include "framework/device/PlatformUtility.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/gui/GUIModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/message/GameMessageIds.h"
#include "framework/native/NativeRuntime.h"
#include "framework/net/NetTester.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "game/app/Managers.h"
#include "game/debug/SceneShowInfoInEditorAction.h"
#include "game/login/LoginManager.h"
#include "game/net/NetManager.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneLogicData.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace Platform::Engine;

namespace
{

// Class-wide: the live panel and what its buttons keep between panels.
struct OverlayStatics
{
    SceneShowInfoInEditor* m_Instance = nullptr;
    // Empty until CameraSizeScale is first asked.
    std::optional<float> m_CameraSizeScale;
    // The camera depth that the LogicY buttons step, kept apart from the camera's own position.
    double m_TestZZZZ = 0.0;
    int32_t TestNum = 1;
    // The value the next press of the effect switch will pass on, not the one last passed.
    bool m_IsShowEffect = false;
    // Allocated by the first file-timing test and reused by later ones.
    CorvaFramework::NativeRuntime::ByteArray m_ReadBuffer;
};

OverlayStatics& Statics()
{
    return CorvaFramework::ClassStatic<OverlayStatics>();
}

// Replies are outside text: a log line shows their start only.
constexpr std::size_t kMostLoggedReply = 2048;

// A reply of 3000 bytes is logged as its first 2048 and "..."; one of exactly 2048 is logged
// whole.
std::string LoggedReply(const std::string& reply)
{
    return reply.size() > kMostLoggedReply ? reply.substr(0, kMostLoggedReply) + "..." : reply;
}

using FeatureSupport::Self;

RoleCamera* SelfCamera()
{
    Role* self = Self();
    return self != nullptr ? self->Camera() : nullptr;
}

// The channel travels as the text "1" and the line follows it, the two slots in the form that
// ChatDataManager::OnSendMessage reads. Without a message module nothing is sent.
void SendChat(const std::string& text)
{
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(NOTIFY::SendChatMsg, std::string("1"), text);
    }
}

std::string Setting(std::string_view key)
{
    return CorvaFramework::DeploymentSettings::GetString(key, "");
}

// Shared by every pass (each button moves it; the rows stay 40 pixels high).
constexpr float kRowWidth = 300.0F;
// Fixes the height of the scrolled area. A full pass draws 34 rows; rows beyond this number could
// not be scrolled to, so raise it before the column outgrows it.
constexpr int32_t kRowCount = 46;

// Moves the start mark on each call, so successive calls measure successive steps: with since at
// 100 and the clock at 130 it returns 30 and the next step counts from 130.
int64_t Elapsed(int64_t& since)
{
    const int64_t now = SceneTool::GetTickCountM();
    const int64_t spent = now - since;
    since = now;
    return spent;
}

} // namespace

// The layout cursor of one pass. OnGUI makes a new one each time, so the column starts at the top
// again.
class SceneShowInfoInEditor::Rows
{
public:
    bool Button(const std::string& label)
    {
        const bool clicked = GUI::Button(Next(), label);
        return clicked;
    }
    void Label(const std::string& text, const GUIStyle& style) { GUI::Label(Next(), text, style); }

private:
    // Drawing a label or button takes one row, clicked or not. Leaving a call out moves up
    // everything below it.
    Rect Next()
    {
        const Rect rect{0.0F, m_Y, kRowWidth, static_cast<float>(ButtonHeight)};
        m_Y += static_cast<float>(ButtonHeight);
        return rect;
    }
    float m_Y = 0.0F;
};

SceneShowInfoHooks& SceneShowInfoHooks::Current()
{
    return CorvaFramework::ClassStatic<SceneShowInfoHooks>();
}

// Null while no panel is alive.
SceneShowInfoInEditor* SceneShowInfoInEditor::Instance()
{
    return Statics().m_Instance;
}

// The ratio of the camera size to half the screen height in world units: a size of 5 against a
// half height of 4 gives 1.25. It is worked out once and kept for later panels, so a change of
// camera size or resolution does not alter it.
float SceneShowInfoInEditor::CameraSizeScale()
{
    OverlayStatics& statics = Statics();
    if (!statics.m_CameraSizeScale)
    {
        const GameSceneManager* scene = Managers::Scene();
        // Without a scene manager the default camera size stands in.
        const float size = scene != nullptr ? scene->CameraSize() : SceneDefine::CAMERA_SIZE;
        const float half = static_cast<float>(Screen::Height()) / SceneDefine::PIX_MP * 0.5F;
        // A screen height of 0 would divide by zero; the scale is then 1.
        statics.m_CameraSizeScale = half > 0.0F ? size / half : 1.0F;
    }
    return *statics.m_CameraSizeScale;
}

double SceneShowInfoInEditor::TestZZZZ()
{
    return Statics().m_TestZZZZ;
}

int32_t SceneShowInfoInEditor::TestNum()
{
    return Statics().TestNum;
}

SceneShowInfoInEditor::SceneShowInfoInEditor() = default;

SceneShowInfoInEditor::~SceneShowInfoInEditor() = default;

void SceneShowInfoInEditor::Awake()
{
    Statics().m_Instance = this;
    const float scale = CameraSizeScale();
    // Screen pixels per grid cell. A scale of 2 shows twice as much of the world, so a cell takes
    // half as many pixels.
    _OneGridPix = scale > 0.0F ? static_cast<float>(SceneDefine::GRID_SIZE) / scale : 0.0F;
}

void SceneShowInfoInEditor::OnDestroy()
{
    // A newer panel may have registered itself before this one is destroyed; its entry must stay.
    if (Statics().m_Instance == this)
    {
        Statics().m_Instance = nullptr;
    }
}

void SceneShowInfoInEditor::Start()
{
    GameSceneManager* scene = Managers::Scene();
    // Borrowed from the scene, not owned, and null when no scene is loaded, which is why the
    // drawing code tests it.
    m_SceneData = scene != nullptr && scene->Scene() != nullptr ? &scene->Scene()->Data() : nullptr;
    m_TextStyle.name = "label";
    m_TextStyle.fontSize = 18;
    m_TextStyle.alignment = TextAnchor::MiddleCenter;
    m_TextStyle.textColor = m_TextColor;
}

// Everything between BeginScrollView and EndScrollView is placed in the scrolled area, and the two
// calls must stay paired.
void SceneShowInfoInEditor::OnGUI()
{
    const float height = static_cast<float>(Screen::Height());
    m_ScrollPosition =
        GUI::BeginScrollView(Rect{0.0F, 0.0F, kRowWidth + 20.0F, height}, m_ScrollPosition,
                             Rect{0.0F, 0.0F, kRowWidth, static_cast<float>(kRowCount * ButtonHeight)});
    Rows rows;
    DrawLabels(rows);
    DrawButtons(rows);
    CheckWindowKeys();
    // The clock starts at 0, so the first count goes out on the pass after the press.
    if (rows.Button("测试挂起"))
    {
        m_TestHang = true;
    }
    else if (m_TestHang)
    {
        CheckHangTest();
    }
    rows.Label("输入：" + m_InputField, m_TextStyle);
    DrawTestButtons(rows);
    GUI::EndScrollView();
    // Drawn after the scroll view is closed, so the marks use screen coordinates and neither
    // scroll with the column nor are clipped to it.
    if (m_ShowTerrainForbid)
    {
        DrawSceneForbids();
    }
}

// Without a complete own role only the scene name takes a row, and the buttons start two rows
// higher.
void SceneShowInfoInEditor::DrawLabels(Rows& rows)
{
    rows.Label("场景名称：" + (m_SceneData != nullptr ? m_SceneData->SceneName() : std::string()),
               m_TextStyle);
    Role* self = Self();
    if (self == nullptr || self->Data() == nullptr || self->Model() == nullptr)
    {
        return;
    }
    rows.Label("角色：" + self->Data()->NickName(), m_TextStyle);
    const CorvaFramework::Tile tile = self->Model()->LogicPos();
    rows.Label("坐标：" + std::to_string(tile.x) + "," + std::to_string(tile.z), m_TextStyle);
}

// The button call stands first in each condition because it also draws the row. With the null test
// in front, a missing scene would hide the button and shift the rows below.
void SceneShowInfoInEditor::DrawButtons(Rows& rows)
{
    GameSceneManager* scene = Managers::Scene();
    if (rows.Button("LogicY+1"))
    {
        OnLogicY(1.0);
    }
    if (rows.Button("LogicY-1"))
    {
        OnLogicY(-1.0);
    }
    if (rows.Button("切换相机自动控制"))
    {
        RoleCamera::SetManualControl(!RoleCamera::ManualControl());
        CDebug::LogError(std::string("RoleCamera.ManualControl : ") +
                         (RoleCamera::ManualControl() ? "True" : "False"));
    }
    if (rows.Button("关闭操作列表"))
    {
        SceneShowInfoInEditorAction::SetActiveState(false);
    }
    // The label names what the next press will do, not the present state.
    if (rows.Button(m_ShowTerrainForbid ? "不显示阻挡" : "显示阻挡"))
    {
        m_ShowTerrainForbid = !m_ShowTerrainForbid;
    }
    if (rows.Button("卸载场景") && scene != nullptr)
    {
        scene->UnLoadScene();
    }
    if (rows.Button("相机大小+1") && scene != nullptr)
    {
        scene->SetCameraSize(scene->CameraSize() + 1.0F);
    }
    if (rows.Button("相机大小-1") && scene != nullptr)
    {
        scene->SetCameraSize(scene->CameraSize() - 1.0F);
    }
    if (rows.Button("测试Web请求"))
    {
        OnTestWebRequest();
    }
    if (rows.Button("飞到长安城"))
    {
        SendChat("@mv 长安城");
    }
    if (rows.Button("飞到傲来村"))
    {
        SendChat("@mv 傲来村");
    }
    if (rows.Button("打印场景逻辑格大小") && m_SceneData != nullptr)
    {
        const SceneLogicData& logic = m_SceneData->LogicData();
        CDebug::Log("逻辑格大小：（" + std::to_string(logic.TileX()) + "," + std::to_string(logic.TileZ()) +
                    "）");
    }
    if (rows.Button("启动战斗"))
    {
        SendChat("@omf");
    }
    if (rows.Button("结束战斗"))
    {
        SendChat("@ka");
    }
    if (rows.Button("显示所有角色GUID"))
    {
        OnShowAllRoles();
    }
    if (rows.Button("心跳发送开关"))
    {
        if (NetManager* net = Managers::Net())
        {
            net->SetTestSend(!net->TestSend());
        }
    }
    if (rows.Button("强制关闭游戏"))
    {
        // A filled hook replaces the engine's own quit, which is used only when the slot is empty.
        if (const auto& quit = SceneShowInfoHooks::Current().ApplicationQuit)
        {
            quit();
        }
        else
        {
            Application::Quit();
        }
    }
    if (rows.Button("重新加载脚本"))
    {
        SendChat("@@rs");
    }
    if (rows.Button("切换特效开关"))
    {
        OnSwitchEffect();
    }
    rows.Button("测试云网关");
}

void SceneShowInfoInEditor::DrawTestButtons(Rows& rows)
{
    // The number comes from the deployment settings and is read again on each pass; the two phone
    // buttons send nothing while it is empty.
    const std::string phone = Setting(TestPhoneSetting);
    if (rows.Button("发送验证码"))
    {
        if (phone.empty())
        {
            CDebug::LogWarning("发送验证码: the setting " + std::string(TestPhoneSetting) +
                               " is empty; nothing sent");
        }
        else
        {
            LoginManager::Instance().RequestVeriCode3rd(phone);
        }
    }
    if (rows.Button("绑定手机号"))
    {
        if (phone.empty())
        {
            CDebug::LogWarning("绑定手机号: the setting " + std::string(TestPhoneSetting) +
                               " is empty; nothing sent");
        }
        else
        {
            // The number is the configured one, while the second argument is whatever the input
            // field holds.
            LoginManager::Instance().RequestBindPhoneNum3rd(phone, m_InputField);
        }
    }
    // The two flags are OnRoleEffects' parameters: first particle or named effect, then add or
    // remove.
    const std::array<std::pair<const char*, std::pair<bool, bool>>, 4> effects{{
        {"测试特效1", {true, true}},
        {"测试删除特效1", {true, false}},
        {"测试特效2", {false, true}},
        {"测试删除特效2", {false, false}},
    }};
    for (const auto& [label, kind] : effects)
    {
        if (rows.Button(label))
        {
            OnRoleEffects(kind.first, kind.second);
        }
    }
    if (rows.Button("测试网络连接"))
    {
        OnTestNet();
    }
    if (rows.Button("测试OEM加密"))
    {
        OnTestOEM();
    }
    // The input field names the scene to read, so a press with an empty field does nothing.
    if (rows.Button("读取文件耗时") && !m_InputField.empty())
    {
        OnReadFileTime();
    }
}

void SceneShowInfoInEditor::OnLogicY(double step)
{
    RoleCamera* camera = SelfCamera();
    if (camera == nullptr)
    {
        return;
    }
    OverlayStatics& statics = Statics();
    // Only the upward step takes up a camera that has moved far from the kept value.
    const double z = camera->LocalPosition().z;
    // With 0 kept and the camera at 100.4 the gap is over 80: the step up starts from 100.4, makes
    // 101.4 and rounds to 101. At a gap of 80 or less the kept value is stepped and the camera's
    // own z is ignored.
    if (step > 0.0 && std::fabs(z - statics.m_TestZZZZ) > 80.0)
    {
        statics.m_TestZZZZ = z;
    }
    // The default rounding mode rounds halves to even.
    statics.m_TestZZZZ = std::nearbyint(statics.m_TestZZZZ + step);
    camera->SettttttSceneCamera(static_cast<float>(statics.m_TestZZZZ));
}

// Both settings must be filled and the address admitted before anything goes out. A press stopped
// by either test leaves TestNum as it was.
void SceneShowInfoInEditor::OnTestWebRequest()
{
    const std::string url = Setting(WebUrlSetting);
    const std::string user = Setting(TestUserSetting);
    if (url.empty() || user.empty())
    {
        CDebug::LogWarning("测试Web请求: the settings " + std::string(WebUrlSetting) + " and " +
                           std::string(TestUserSetting) + " must both be set; nothing sent");
        return;
    }
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(url))
    {
        CDebug::LogError("测试Web请求: the address is refused; nothing sent");
        return;
    }
    OverlayStatics& statics = Statics();
    // The counter is appended to the configured user, so successive presses ask about different
    // names: for a user "tester", "tester1", then "tester2".
    const std::string parameter = "act=checkexist&username=" + user + std::to_string(statics.TestNum);
    // Runs from 1 to 11 and then starts again at 1.
    statics.TestNum = statics.TestNum >= 11 ? 1 : statics.TestNum + 1;
    CorvaFramework::WebRequestModule::Instance().AddRequest(
        url, parameter,
        [](const std::string& reply) {
            // The log call is queued for the main thread, and the inner lambda copies the reply
            // because the reference it came by need not last until then.
            CorvaFramework::LoomUtility::QueueOnMainThread([reply] { CDebug::LogError(LoggedReply(reply)); });
        });
}

void SceneShowInfoInEditor::OnShowAllRoles()
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    // The loop variable is cast to eRoleType, so the values 0 to 4 are the role types listed; each
    // gets a fresh list.
    for (int32_t type = 0; type <= 4; ++type)
    {
        CDebug::Log("显示角色类型：" + std::to_string(type));
        RoleManager::RoleList list;
        roles->FindRole(static_cast<eRoleType>(type), list, false);
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const Role* role = list[i];
            // Incomplete roles are skipped but keep their index, so the printed numbers can have
            // gaps.
            if (role == nullptr || role->Data() == nullptr || role->Model() == nullptr)
            {
                continue;
            }
            const CorvaFramework::Tile tile = role->Model()->LogicPos();
            CDebug::Log("[{0}],名字：{1}，ID:{2}, GUID:{3}, 坐标:（{4},{5}）", static_cast<int64_t>(i),
                        role->Data()->NickName(), static_cast<int64_t>(role->TemplateID()), role->ID(),
                        tile.x, tile.z);
        }
    }
}

// The stored flag is passed on first and flipped afterwards. It starts as false, so the first
// press sends false and the second true; it flips even when the hook is empty.
void SceneShowInfoInEditor::OnSwitchEffect()
{
    OverlayStatics& statics = Statics();
    if (const auto& show = SceneShowInfoHooks::Current().SetShowSceneEffect)
    {
        show(statics.m_IsShowEffect);
    }
    statics.m_IsShowEffect = !statics.m_IsShowEffect;
}

// Adding and removing share one path, told apart by "add", so a removal must run with the same
// input as the creation to name the same effects.
void SceneShowInfoInEditor::OnRoleEffects(bool particle, bool add)
{
    Role* self = Self();
    RoleModel* model = self != nullptr ? self->Model() : nullptr;
    if (model == nullptr)
    {
        return;
    }
    if (particle)
    {
        int64_t id = 0;
        // The second effect uses id + 100. The bound keeps that sum from overflowing: the largest
        // id let through, INT64_MAX - 100, gives exactly INT64_MAX.
        if (!Platform::Runtime::TryParse(m_InputField, id) || id > INT64_MAX - 100)
        {
            CDebug::LogWarning("测试特效: the input is no effect id");
            return;
        }
        const uint64_t first = model->CreateParticleRoleEffect(id, add);
        const uint64_t second = model->CreateParticleRoleEffect(id + 100, add);
        CDebug::LogError(add ? "0创建的特效guid：{0},{1}" : "0删除的特效guid：{0},{1}", first, second);
        return;
    }
    // The test effects' names and colour settings.
    const uint64_t first = model->CreateRoleEffect("OverlayTestEffect1", add, "1,0,0,1");
    const uint64_t second = model->CreateRoleEffect("OverlayTestEffect2", add, "0,0,1,1");
    CDebug::LogError(add ? "1创建的特效guid：{0},{1}" : "1删除的特效guid：{0},{1}", first, second);
}

void SceneShowInfoInEditor::OnTestNet()
{
    // The tester is made on the first press and kept by the panel, so further presses do not
    // create another.
    if (m_NetTester == nullptr)
    {
        m_NetTester = std::make_unique<CorvaFramework::NetTester>();
    }
    CDebug::LogError("开始测试。。。。。。");
}

std::string SceneShowInfoInEditor::OEMStFlagText()
{
    // The same plain text as the server-list download's header, so the test reaches the same answer.
    const std::string address = CorvaFramework::DeviceUtility::GetMACInfo();
    // Encodes the characters of the address text, not the numbers they stand for: the text "AB"
    // would give "QUI=".
    const std::string device = CorvaFramework::CryptoUtility::ToBase64(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(address.data()), address.size()));
    // The separators are part of the format: eight colons after the device, one comma before the
    // platform name.
    return device + "::::::::" + Application::Identifier() + "," +
           CorvaFramework::PlatformUtility::GetPlatformName();
}

// Runs on the main thread, queued there by OnTestOEM. An empty reply is dropped without a log
// line; otherwise the TakeOEMReply hook handles the text and fills in either the document, the
// error or both.
void SceneShowInfoInEditor::OnOEMReply(const std::string& reply)
{
    if (reply.empty())
    {
        return;
    }
    CDebug::Log("收到数据：{0}", LoggedReply(reply));
    const auto& take = SceneShowInfoHooks::Current().TakeOEMReply;
    std::string error;
    std::string document;
    // An empty hook counts as a reply not taken, and the two strings then stay empty.
    const bool taken = take && take(reply, error, document);
    // Logged before the result is looked at, so the document is visible even when its load failed.
    if (!document.empty())
    {
        CDebug::Log(" >>>>>>>> _OEMStr : " + LoggedReply(document));
    }
    if (!taken)
    {
        // The load's reason may quote the peer's document.
        static CorvaFramework::ReceivedValueLine s_loadError;
        s_loadError.Error(" >>>>>>>> loaderror : {0}", CorvaFramework::LogSafeText(error));
        return;
    }
    const OEMServerListDataPool::Row oem = OEMServerListDataPool::Instance().Oem();
    // A missing row is reported as 0 entries.
    CDebug::Log(" >>>>>>>> 读取OEM : 成功，{0}",
                static_cast<int64_t>(oem != nullptr ? oem->IPData.size() : 0));
}

void SceneShowInfoInEditor::OnTestOEM()
{
    const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false);
    const std::string list = boot ? boot->OemUrl : std::string();
    // Takes the first of several addresses separated by ";": "a;b" gives "a". Without a ";" find
    // returns npos and substr keeps the whole text.
    const std::string url = list.substr(0, list.find(';'));
    const SceneShowInfoHooks& hooks = SceneShowInfoHooks::Current();
    // Both hooks are needed before sending: one makes the request's header, the other reads the
    // answer.
    if (url.empty() || !hooks.CryptStFlag || !hooks.TakeOEMReply)
    {
        CDebug::LogWarning("测试OEM加密: no server-list address or cipher; nothing sent");
        return;
    }
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(url))
    {
        CDebug::LogError("测试OEM加密: the address is refused; nothing sent");
        return;
    }
    CorvaFramework::WebRequestObj::Headers headers{{"stflag", hooks.CryptStFlag(OEMStFlagText())}};
    // Neither lambda captures the panel, so a reply that arrives after the panel is destroyed can
    // still be handled.
    auto onReply = [](const std::string& reply)
    { CorvaFramework::LoomUtility::QueueOnMainThread([reply] { OnOEMReply(reply); }); };
    CorvaFramework::WebRequestModule::Instance().AddRequest(url, "", std::move(onReply), "", "",
                                                            std::move(headers));
}

// Times the loading of one scene's logic grid step by step. Each line shows the time since the
// line before it: 0 for building the name, 1 for finding the file, 2 for checking and reading it,
// 3 for making an empty grid, 4 for parsing, 5 for logging the grid's size. Each figure after the
// first also contains the writing of the previous log line.
void SceneShowInfoInEditor::OnReadFileTime()
{
    int64_t since = SceneTool::GetTickCountM();
    const std::string name = SceneData::FileNameHash(m_InputField) + ".logic";
    CDebug::LogError("读取0 [" + std::to_string(Elapsed(since)) + "] ： " + name);
    std::string path;
    if (CorvaFramework::ContentFileLookup::GetRealPath(name, path, CorvaFramework::PathType::SceneData) ==
        CorvaFramework::ContentFileLookup::DirectoryType::UnKnow)
    {
        CDebug::LogError("读取文件耗时: no file " + name);
        return;
    }
    CDebug::LogError("读取1 [" + std::to_string(Elapsed(since)) + "]");
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    // Checked before the read, so an oversized file is turned down without touching the buffer. If
    // the size cannot be determined, the test is passed over and ReadAsset decides.
    if (!failure && size > ReadBufferSize)
    {
        CDebug::LogError("读取文件耗时: " + name + " is larger than the read buffer");
        return;
    }
    auto& buffer = Statics().m_ReadBuffer;
    // The first allocation falls within the time of step 2; later presses find the buffer in
    // place.
    if (!buffer)
    {
        buffer.emplace(ReadBufferSize);
    }
    if (!CorvaFramework::NativeRuntime::ReadAsset(path, buffer))
    {
        CDebug::LogError("读取文件耗时: " + name + " does not read");
        return;
    }
    CDebug::LogError("读取2 [" + std::to_string(Elapsed(since)) + "]");
    SceneLogicData logic;
    CDebug::LogError("读取3 [" + std::to_string(Elapsed(since)) + "]");
    // A file that does not parse ends the test with a log line instead of letting the exception
    // escape into the drawing pass.
    try
    {
        const std::span<const uint8_t> bytes = std::as_const(*buffer).Bytes();
        // The buffer can be longer than the file, so the length is cut to the file's size. When
        // file_size failed it returned the largest value of its type, and the whole buffer is
        // passed.
        logic.Load(bytes.data(), std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(size)));
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("读取文件耗时: " + name + " is no logic grid: " + e.what());
        return;
    }
    CDebug::LogError("读取4 [" + std::to_string(Elapsed(since)) + "]");
    CDebug::LogError("(" + std::to_string(logic.TileX()) + "," + std::to_string(logic.TileZ()) + ")");
    CDebug::LogError("读取5 [" + std::to_string(Elapsed(since)) + "]");
}

// Delete is handled before Insert, so with both pressed at once the named window is destroyed
// first and then loaded again. Without a window name or a running kernel the keys do nothing.
void SceneShowInfoInEditor::CheckWindowKeys()
{
    if (m_UIName.empty() || CorvaFramework::Kernels::Modules() == nullptr)
    {
        return;
    }
    if (Input::GetKeyDown(KeyCode::Delete))
    {
        if (CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI())
        {
            gui->Destroy(m_UIName);
        }
        // Done even without a GUI module; the file's name is the window's name plus ".lua".
        CorvaFramework::LuaFileManager::Instance().ClearFile(m_UIName + ".lua");
    }
    if (Input::GetKeyDown(KeyCode::Insert))
    {
        if (CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI())
        {
            gui->LoadScript(m_UIName, {}, false);
        }
    }
}

// Sends a numbered chat line when the tick count has advanced by at least 3 since the last one:
// after a line at 10, a pass at 12 sends nothing and one at 13 sends the next.
void SceneShowInfoInEditor::CheckHangTest()
{
    const int64_t now = SceneTool::GetTickCount();
    if (now - m_TestTime0 < 3)
    {
        return;
    }
    m_TestTime0 = now;
    ++m_TestTimeTimes0;
    SendChat("测试次数：" + std::to_string(m_TestTimeTimes0));
}

// Marks each visible blocked tile with an "X". It finds the tile at the view's top left corner,
// walks as many columns and rows as the screen spans and turns each grid index back into screen
// pixels. Without a scene or the camera hook nothing is drawn.
void SceneShowInfoInEditor::DrawSceneForbids()
{
    const GameSceneManager* scene = Managers::Scene();
    const auto& cameraAt = SceneRoleHooks::Current().SelfCameraLocalPosition;
    if (scene == nullptr || scene->Scene() == nullptr || !cameraAt)
    {
        return;
    }
    const Vector3 camera = cameraAt();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    constexpr float pix = SceneDefine::PIX_MP;
    constexpr float gsd = SceneDefine::GRID_SIZE_DISTANCE;
    // The camera stands at the centre of the view, so half the screen, converted from pixels to
    // world units, leads to the left edge and, on z, to the top edge.
    const float left = camera.x - w / pix * 0.5F;
    const float top = camera.z + h / pix * 0.5F;
    const auto tx = static_cast<int32_t>(std::trunc(left / gsd));
    const auto tz = static_cast<int32_t>(std::trunc(top / gsd));
    // Rounded up, so a partly visible column or row at the far edge is counted in.
    const auto columns = static_cast<int32_t>(std::ceil(w / pix / gsd));
    const auto rows = static_cast<int32_t>(std::ceil(h / pix / gsd));
    const float scale = CameraSizeScale();
    const SceneLogicGrid& grid = scene->Scene()->Data().LogicData().Grid();
    constexpr auto forbid = static_cast<uint32_t>(eTilePropType::TILE_PROP_FORBID);
    constexpr auto penetrable = static_cast<uint32_t>(eTilePropType::TILE_PROP_PENETRABLE);
    const GUIStyle& style = m_TextStyle;
    for (int32_t i = 0; i < columns; ++i)
    {
        for (int32_t j = 0; j < rows; ++j)
        {
            // World z grows upwards while rows are drawn downwards, hence the minus: row 0 is tz,
            // row 1 is tz - 1.
            const uint32_t word = grid.Word(tx + i, tz - j);
            // A tile is marked when it is forbidden and not penetrable; a tile with both flags is
            // skipped.
            if ((word & forbid) == 0 || (word & penetrable) != 0)
            {
                continue;
            }
            // The first term places column 0 relative to the screen's edge, the second adds whole
            // cells. If a cell were 1 unit wide and left were 10.5, tx would be 10 and column 0
            // would begin half a unit outside the screen.
            const float x =
                pix * (static_cast<float>(tx) * gsd - left) / scale + static_cast<float>(i) * _OneGridPix;
            const float y =
                pix * (static_cast<float>(tz) * gsd - top) / scale + static_cast<float>(j) * _OneGridPix;
            GUI::Label(Rect{x, y, 20.0F, 20.0F}, "X", style);
        }
    }
}

} // namespace CorvaGame
