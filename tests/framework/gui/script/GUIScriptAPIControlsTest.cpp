// The button, label, input-field, toggle and slider operations of the script table, end to end: a login
// window made by a real Lua script, its sprites and font loaded through the real resource and bundle
// modules, and the harness clicking, typing and dragging on it while the script records the calls it
// hears into a Lua table.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/config/FrameworkConfig.h"
#include "framework/gui/GUILabel.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUIInputField.h"
#include "framework/gui/controls/GUIMaskSprite.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUISpriteFrame.h"
#include "framework/gui/controls/GUIToggle.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/log/CDebug.h"
#include "framework/resource/ResourceServices.h"
#include "platform/engine/SceneManager.h"
#include "platform/testkit/UiDriver.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Testkit::UiDriver;
using testing::HasSubstr;
using testing::Not;
namespace fs = std::filesystem;

constexpr int32_t kAtlasKey = 180010;
// Keys of the font bundles. The font table maps the name "system" to this one, and tests compare a
// control's FontName with the key's text, "9001".
constexpr int32_t kFontKey = 9001;
// The failing-font case waits for a log line that ends in this number, so changing the key means
// changing that text too.
constexpr int32_t kBrokenFontKey = 9003;
constexpr int32_t kGrayMatKey = 9101;
constexpr int32_t kGrayFontMatKey = 9102;
// The sprites of the login window, all in one atlas.
const std::vector<std::string> kSprites = {"1800100010", "1800100030", "1800100040", "1800100050",
                                           "1800100060", "1800100070", "1800100080"};
// The tests search logs and dumps for its first six letters, so a partly shown entry is found as
// well. It is longer than the six-star mask, which shows that the mask does not follow the entry's
// length.
constexpr const char* kPassword = "hunter2secret";

// The login window: every event it hears is recorded in CALLS.
constexpr const char* kLoginUI = R"lua(CALLS = {}
local function Rec(s) table.insert(CALLS, s) end
function Calls() local text = table.concat(CALLS, "; ") CALLS = {} return text end
LoginUI = {}
function LoginUI.Main()
  local wnd = GUI.CreateWnd("LoginUI", "LoginUI", 0, 0)
  LoginUI.wnd = wnd
  local account = GUI.CreateInputField("Account", "1800100010", "Account", 100, 100, wnd, Transition.None,
                                       "system", 300, 40)
  GUI.SetInputInputLength(account, 8)
  GUI.RegisterUIEvent(account, UCE.EndEdit, "LoginUI", "OnAccount")
  GUI.RegisterUIEvent(account, ULE.InputStrLengthLimit, "LoginUI", "OnTooLong")
  local password = GUI.CreateInputField("Password", "1800100010", "Password", 100, 160, wnd, Transition.None,
                                        "system", 300, 40, 0, 0, InputField.InputType.Password)
  GUI.RegisterUIEvent(password, UCE.EndEdit, "LoginUI", "OnPassword")
  local login = GUI.CreateButton("Login", "1800100030", 100, 220, wnd, Transition.None, "Log in", 200, 50)
  GUI.RegisterUIEvent(login, UCE.PointerClick, "LoginUI", "OnLogin")
  local remember = GUI.CreateToggle("Remember", "1800100040", "1800100050", 100, 290, wnd, Transition.None)
  GUI.RegisterUIEvent(remember, UCE.PointerClick, "LoginUI", "OnRemember")
  local volume = GUI.CreateSlider("Volume", "1800100060", "1800100070", "1800100080", 100, 340, 200, 20, wnd,
                                  0.5, true)
  GUI.RegisterUIEvent(volume, ULE.ValueChange, "LoginUI", "OnVolume")
end
local function Child(key) return GUI.GetChild(LoginUI.wnd, key) end
function LoginUI.OnAccount(key, guid) Rec("account " .. GUI.GetInputText(GUI.GetByGuid(guid))) end
function LoginUI.OnTooLong(key) Rec("too long " .. key) end
function LoginUI.OnPassword(key, guid) Rec("password " .. GUI.GetInputText(GUI.GetByGuid(guid))) end
function LoginUI.OnLogin(key)
  Rec("login " .. key .. " " .. GUI.GetInputText(Child("Account")) .. " " .. GUI.GetInputText(Child("Password"))
      .. " remember " .. tostring(GUI.GetToggleisOn(Child("Remember"))))
end
function LoginUI.OnRemember(key, guid) Rec("remember " .. tostring(GUI.GetToggleisOn(GUI.GetByGuid(guid)))) end
function LoginUI.OnVolume(key, guid, value) Rec(string.format("volume %.3f", value)) end
)lua";

// Builds the tables and packed bundles the login window needs, opens that window through its
// script, and offers ways to reach its controls. A control can be reached by scene path for
// UiDriver, by element pointer for direct checks, or from Lua. Handlers in the script write to
// CALLS, which Calls() reads and empties.
class GUIScriptAPIControlsTest : public WindowScriptTest
{
protected:
    using ElementPtr = std::shared_ptr<UIElement>;

    // Prepares tables and bundles before a script runs, since OpenLogin makes controls that look
    // up their sprites and fonts by name. The base set-up comes first.
    void SetUp() override
    {
        WindowScriptTest::SetUp();
        InstallResourceServices();
        auto atlas = std::make_shared<GUIAtlas>();
        atlas->Key = kAtlasKey;
        atlas->W = 256;
        atlas->H = 256;
        // Lays the seven sprites side by side in 32-pixel cells. The last one starts at 6 * 32 =
        // 192 and ends at 224, inside the 256-wide atlas.
        for (std::size_t i = 0; i < kSprites.size(); ++i)
        {
            SpriteData sprite;
            sprite.atlasKey = kAtlasKey;
            sprite.name = kSprites[i];
            sprite.rect = Platform::Engine::Rect(static_cast<float>(i) * 32, 0, 32, 32);
            atlas->Sprites.push_back(sprite);
        }
        GUIAtlasDataPool::Instance().Add(kAtlasKey, atlas);
        // The bundle's entries must carry the same names as the atlas row, because a sprite is
        // found in the loaded atlas by its name.
        std::vector<std::string> entries;
        for (const std::string& name : kSprites)
        {
            entries.push_back("sprite " + name);
        }
        AddBundle(kAtlasKey, "UI/Atlas/Login", "Assets/ArtResource/UIAtlas/login.png", AssetType::Unknown,
                  entries);
        // The entry is of kind "font" with the name "plain", which is the name the tests later
        // read from the delivered font.
        AddBundle(kFontKey, "UI/Font/Plain", "Assets/ArtResource/Font/plain.ttf", AssetType::Font,
                  {"font plain"});
        auto font = std::make_shared<FontFile>();
        font->font = "system";
        font->ResKey = kFontKey;
        FontFileDataPool::Instance().Add(font->font, font);
        // A font row whose bundle holds no font.
        auto broken = std::make_shared<FontFile>();
        // The row itself is valid, so the lookup succeeds and a load starts. The failure comes
        // later, when the bundle turns out to hold a material instead of a font.
        broken->font = "broken";
        broken->ResKey = kBrokenFontKey;
        FontFileDataPool::Instance().Add(broken->font, broken);
        AddBundle(kBrokenFontKey, "UI/Font/Broken", "Assets/ArtResource/Font/broken.ttf", AssetType::Font,
                  {"material broken"});
        // The grey materials of disabled buttons.
        for (const auto& [row, key] :
             {std::pair{"GrayMat", kGrayMatKey}, std::pair{"GrayFontMat", kGrayFontMatKey}})
        {
            // The global settings hold text, so the numeric material key is stored as a string,
            // for example "9101" under GrayMat.
            auto setting = std::make_shared<FrameworkGlobalConfig>();
            setting->ID = row;
            setting->Value = std::to_string(key);
            FrameworkGlobalConfigDataPool::Instance().Add(setting->ID, setting);
            AddBundle(key, std::string("UI/Mat/") + row,
                      std::string("Assets/ArtResource/Mat/") + row + ".mat", AssetType::Unknown,
                      {std::string("material ") + row});
        }
    }

    void TearDown() override
    {
        // The base tear-down runs while the modules and tables are still in place; they are
        // removed after it.
        WindowScriptTest::TearDown();
        FrameworkFactory::UnregisterModule("CorvaFramework.ResourceModule");
        FrameworkFactory::UnregisterModule("CorvaFramework.BundleModule");
        GUIAtlasDataPool::Instance().Clear();
        BundleInfoDataPool::Instance().Clear();
        FontFileDataPool::Instance().Clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        // The grey material keys are static on UIElement, not part of a pool, so clearing the
        // pools would leave them set for the next test.
        UIElement::MatName::GrayMat(0);
        UIElement::MatName::GrayFontMat(0);
    }

    // A bundle of the packer's, one payload file per entry ("kind name"), with its bundle row.
    void AddBundle(int32_t key, const std::string& path, const std::string& assetPath, AssetType type,
                   const std::vector<std::string>& entries)
    {
        // One folder per key keeps the payload files apart, since each bundle numbers its files
        // from f0.
        const fs::path source = m_Sources.Path() / std::to_string(key);
        fs::create_directories(source);
        std::ofstream list(source / "list.txt");
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            const std::string file = "f" + std::to_string(i);
            std::ofstream(source / file, std::ios::binary) << "payload";
            // Writes one line per entry with the kind, name and file, such as "sprite 1800100010
            // f0" for the first atlas sprite.
            list << entries[i] << ' ' << file << '\n';
        }
        // Closing flushes the list to disk before the packer, a separate process, reads it.
        list.close();
        std::string stored = path + ".pkg";
        for (char& c : stored)
        {
            // The packed file is stored under the lower-case path, so "UI/Atlas/Login" becomes
            // "ui/atlas/login.pkg", while the row below keeps the original case. The cast to
            // unsigned char is needed because tolower is undefined for negative values.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const fs::path target =
            fs::path(FrameworkConfig::Instance().GetFullPath(PathType::Resource)) / stored;
        fs::create_directories(target.parent_path());
        fs::create_directories(m_Sources.Path() / "settings");
        // Runs the real packer through the shell, so the bundles have the format the client's
        // loader reads. Its error output is dropped, and a failure shows up as a non-zero exit
        // status.
        const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings '" +
                                    (m_Sources.Path() / "settings").string() + "' bundle " +
                                    std::to_string(key) + " '" + source.string() + "' list.txt '" +
                                    target.string() + "' 2>/dev/null";
        // A fatal failure leaves this helper before the row is added, so the table does not name a
        // bundle that was not written.
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto row = std::make_shared<BundleInfo>();
        row->Key = key;
        row->Path = path;
        row->AssetPath = assetPath;
        row->Type = type;
        // The length is taken from the packed file, so the row can be filled in only after the
        // packer has finished.
        row->BytesLength = static_cast<int64_t>(fs::file_size(target));
        BundleInfoDataPool::Instance().Add(key, row);
    }

    // The login window made by its script, every control ready.
    void OpenLogin()
    {
        // A fatal failure inside a helper returns from that helper alone. This wrapper makes
        // OpenLogin stop too, and the tests wrap OpenLogin in the same way.
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"LoginUI", kLoginUI}}));
        Lua("GUI.OpenWnd('LoginUI')");
        ASSERT_TRUE(WaitForWnd("LoginUI"));
        for (const char* key : {"Account", "Password", "Login", "Remember", "Volume"})
        {
            const ElementPtr element = Element(key);
            ASSERT_NE(element, nullptr) << key;
            // The window can exist before its controls have their sprites and fonts, so each
            // control is waited for by itself. A failure names the control that did not get its
            // resources.
            ASSERT_TRUE(RunUntil([&] { return element->IsInitialize(); }, 60))
                << key << " gets its resources";
        }
        Step();
    }

    // The scene path UiDriver takes for a control of the login window, for example "UI
    // Camera/_Group_Normal/LoginUI/Account".
    static std::string Path(const std::string& key) { return "UI Camera/_Group_Normal/LoginUI/" + key; }

    ElementPtr Element(const std::string& key) const
    {
        // Answers null while the window does not exist, so callers can assert on the result
        // instead of failing inside the lookup.
        const auto wnd = gui->GetWnd("LoginUI");
        return wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr;
    }

    // Reading empties the script's list, so two reads in a row give the calls once and then an
    // empty text. This is what lets each case see just its own events.
    std::string Calls() { return Lua("return Calls()"); }

    // Holds the packer's input folders and its settings folder. The packed bundles go to the
    // client's resource path instead.
    TempFolder m_Sources;
    // The client's own log lines, where the tests look for leaks and passwords.
    CDebugCapture cdebug;

    // Counts log lines that contain the text, so a line with two matches counts once.
    std::size_t Logged(const std::string& text) const
    {
        std::size_t count = 0;
        for (const std::string& line : cdebug.Texts())
        {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

// The cases run in order on one window and build on each other: the login click reports the
// account typed two cases earlier, and the toggle goes from on to off and is then set on by the
// script. Reordering or removing a case changes what later ones expect.
TEST_F(GUIScriptAPIControlsTest, ALoginWindowMadeByAScriptHearsThePlayersClicksTypingAndDrags)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* calls;
    };
    const std::vector<Case> cases = {
        {"an account typed and submitted",
         []
         {
             // Typing alone is not reported. Submitting ends the edit, and the EndEdit handler
             // then reads the entry back through the table.
             UiDriver::Type(Path("Account"), "hero");
             UiDriver::Submit();
         },
         "account hero"},
        {"an account past the limit is cut",
         []
         {
             // Typing adds to what the field holds: "hero" and "Longer" make ten characters, and
             // the limit of 8 leaves "heroLong". The limit event arrives before the end of the
             // edit.
             UiDriver::Type(Path("Account"), "Longer");
             UiDriver::Submit();
         },
         "too long Account; account heroLong"},
        {"a password reaches the script as its mask",
         []
         {
             // The handler uses the same GetInputText call as the account's, so the mask comes
             // from the table's function and not from the script.
             UiDriver::Type(Path("Password"), kPassword);
             UiDriver::Submit();
         },
         "password ******"},
        {"a click on the button", [] { UiDriver::Click(Path("Login")); },
         "login Login heroLong ****** remember true"},
        {"a click on the toggle flips it first", [] { UiDriver::Click(Path("Remember")); }, "remember false"},
        {"the script's own toggle write is not heard",
         [this] { Lua("GUI.SetToggleIsOn(GUI.GetChild(LoginUI.wnd, 'Remember'), true)"); }, ""},
        {"a drag on the slider",
         [] {
             // The drag of 50 is made in two steps of 25. On a slider 200 wide each step is 25 /
             // 200 = 0.125, so the value goes from 0.5 to 0.625 and then to 0.75, with one event
             // per step.
             UiDriver::Drag(Path("Volume"), {50, 0}, 2);
         },
         "volume 0.625; volume 0.750"},
        {"a disabled button reaches no script",
         [this]
         {
             // The same button reported a click earlier in this list, so the empty result comes
             // from disabling it and not from a handler that was not connected.
             Lua("GUI.SetInteractable(GUI.GetChild(LoginUI.wnd, 'Login'), false)");
             UiDriver::Click(Path("Login"));
         },
         ""},
    };
    for (const Case& c : cases)
    {
        c.act();
        // Calls() is read even where nothing is expected. An unexpected event therefore fails its
        // own case and does not spill into the next one.
        EXPECT_EQ(Calls(), c.calls) << c.what;
    }
}

// Enters the password by typing and by a script write, then searches each place where text could
// surface: both dumps, the harness log, the client's log and the script's own log.
TEST_F(GUIScriptAPIControlsTest, APasswordIsNeverLoggedNorDumpedAfterTypingOrSetting)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    UiDriver::Type(Path("Password"), kPassword);
    UiDriver::Submit();
    // The added "x" makes the written text differ from the typed one, so the check on the field
    // proves that this write arrived. The script also logs what it reads back, which must be the
    // mask.
    Lua(std::string("local p = GUI.GetChild(LoginUI.wnd, 'Password') GUI.SetInputText(p, '") + kPassword +
        "x') Log(GUI.GetInputText(p))");
    const auto field = std::dynamic_pointer_cast<GUIInputField>(Element("Password"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Text(), std::string(kPassword) + "x") << "the field keeps the entry itself";
    // The entry is now 14 characters long and the mask is still six stars.
    EXPECT_EQ(Lua("return GUI.GetInputText(GUI.GetChild(LoginUI.wnd, 'Password'))"), "******");
    EXPECT_THAT(UiDriver::Dump(), Not(HasSubstr("hunter")));
    EXPECT_THAT(Platform::Engine::SceneManager::Dump(), Not(HasSubstr("hunter")));
    EXPECT_THAT(harness.Logs().Text(), Not(HasSubstr("hunter")));
    EXPECT_EQ(Logged("hunter"), 0u);
    // Without this check the zero count above would also pass if the capture had recorded nothing.
    EXPECT_GT(cdebug.Texts().size(), 0u) << "the client logged while the password was entered";
    EXPECT_THAT(Lua("return table.concat(LOG, ' ')"), Not(HasSubstr("hunter")));
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// Lua's text of an expression, colours as "r,g,b,a", and the error of a statement or "ok".
constexpr const char* kForms = R"lua(
function C(c) return c.r .. ',' .. c.g .. ',' .. c.b .. ',' .. c.a end
function Try(f) local ok, err = pcall(f) return ok and 'ok' or tostring(err) end
function W(key) return GUI.GetChild(LoginUI.wnd, key) end
)lua";

// Interactable exists on several control classes, and the table has one name for it. The test
// writes through that name and checks both the script's reading and the C++ object, then asks the
// getters about nil and about controls of the wrong class.
TEST_F(GUIScriptAPIControlsTest, SharedNamesReachEachControlsOwnPropertyAndNilAnswersTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    // Defines the globals C, Try and W used by the expressions below. W looks its control up
    // through LoginUI.wnd, so the window must be open before it is called.
    ASSERT_EQ(Lua(kForms), "");
    Lua("GUI.SetInteractable(W('Login'), false) GUI.SetInteractable(W('Password'), false) "
        "GUI.SetInteractable(W('Account'), true)");
    const auto button = std::dynamic_pointer_cast<GUIButton>(Element("Login"));
    const auto password = std::dynamic_pointer_cast<GUIInputField>(Element("Password"));
    const auto toggle = std::dynamic_pointer_cast<GUIToggle>(Element("Remember"));
    ASSERT_TRUE(button && password && toggle);
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(password->Interactable());
    // The disabled state has to reach the engine's input field as well, not just the wrapper's own
    // flag.
    EXPECT_FALSE(password->InputField()->Interactable());
    EXPECT_TRUE(toggle->Interactable());
    EXPECT_TRUE(toggle->isOn()) << "a toggle made without isOn is on";

    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // Nil is a valid argument that gives a default or does nothing, while a control of an
    // unsuitable class raises an error. Try turns that error into text so it can be compared like
    // a value.
    for (const Case c : {
             Case{"GUI.GetInteractable(W('Login'))", "false"},
             Case{"GUI.GetInteractable(W('Password'))", "false"},
             Case{"GUI.GetInteractable(W('Account'))", "true"},
             Case{"GUI.GetInteractable(W('Remember'))", "true"},
             Case{"GUI.GetInteractable(nil)", "false"},
             Case{"Try(function() GUI.SetInteractable(nil, true) end)", "ok"},
             Case{"Try(function() GUI.Select(nil) end)", "ok"},
             Case{"C(GUI.GetButtonLabel_Color(nil))", "1,1,1,1"},
             Case{"C(GUI.GetButtonLabel_Color(W('Login')))", "0,0,0,1"},
             Case{"GUI.GetButtonText(W('Login'))", "Log in"},
             Case{"GUI.GetButtonText(nil)", "nil"},
             Case{"GUI.GetButtonSpriteName(W('Login'))", "1800100030"},
             Case{"GUI.GetButtonPlayClickSound(W('Login'))", "true"},
             Case{"GUI.GetLabelLabelPreferWidth(nil)", "0"},
             Case{"GUI.GetLabelText(nil)", "nil"},
             Case{"tostring(GUI.GetLabelAlignment(nil))", "UpperLeft"},
             Case{"GUI.GetInputText(nil)", "nil"},
             Case{"C(GUI.GetInputTextColor(nil))", "1,1,1,1"},
             Case{"GUI.GetInputInputLength(W('Account'))", "8"},
             Case{"GUI.GetInputPlaceholderText(W('Account'))", "nil"},
             Case{"tostring(GUI.GetInputInputType(W('Password')))", "Password"},
             Case{"GUI.GetToggleisOn(nil)", "false"},
             Case{"GUI.GetSliderValue(W('Volume'))", "0.5"},
             // A control of another class fits no form of the name.
             Case{"Try(function() GUI.GetButtonText(W('Account')) end)", "invalid arguments"},
             Case{"Try(function() GUI.GetInputText(W('Login')) end)", "invalid arguments"},
         })
    {
        // A substring is compared because the error cases list just part of the message Lua gives
        // back.
        EXPECT_THAT(Lua(std::string("return tostring(") + c.expression + ")"), HasSubstr(c.expected))
            << c.expression;
    }
}

// Follows three labels through font loading: one whose font arrives, one whose bundle has no font
// in it, and one whose font name is not in the table. They differ in what FontName holds, what is
// logged and whether the label becomes initialized.
TEST_F(GUIScriptAPIControlsTest, ALabelMadeWithTheFewestArgumentsTakesTheDefaultsAndGetsItsFont)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    ASSERT_EQ(Lua(kForms), "");
    // The script hands back the guid as text, and the C++ side finds the same label by it.
    const std::string guid = Lua("local label = GUI.CreateText('Title', 'Welcome back', 10, 10, LoginUI.wnd) "
                                 "return GUI.GetGuid(label)");
    const auto label = std::dynamic_pointer_cast<GUILabel>(GUIScriptAPI::GetByGuid(guid));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->FontName(), std::to_string(kFontKey)) << "font \"system\", kept as its key";
    EXPECT_FALSE(label->IsRichText());
    EXPECT_TRUE(label->CacheAutoSize());
    // The font is loaded in the background, so the checks on the text and its measured width have
    // to wait. The properties checked above are set at creation.
    ASSERT_TRUE(RunUntil([&] { return label->IsInitialize(); }, 60)) << "the font arrives from its bundle";
    EXPECT_EQ(label->Label()->GetFont()->Name(), "plain");
    EXPECT_TRUE(label->AutoSize()) << "the wish applies once the font is there";
    EXPECT_GT(label->Width(), 0);
    EXPECT_EQ(Lua("return tostring(GUI.GetLabelLabelPreferWidth(W('Title')) > 0)"), "true");
    EXPECT_EQ(Lua("GUI.SetLabelText(W('Title'), 'Hi') return GUI.GetLabelText(W('Title'))"), "Hi");
    EXPECT_EQ(Lua("GUI.SetLabelAlignment(W('Title'), TextAnchor.LowerRight) "
                  "return tostring(GUI.GetLabelAlignment(W('Title')))"),
              "LowerRight");

    // A font row whose bundle holds no font: a logged error, no hold kept, the label stays hidden.
    const std::string bad =
        Lua("return GUI.GetGuid(GUI.CreateText('Bad', 'x', 10, 70, LoginUI.wnd, 0, 0, 'broken'))");
    const auto badLabel = std::dynamic_pointer_cast<GUILabel>(GUIScriptAPI::GetByGuid(bad));
    ASSERT_NE(badLabel, nullptr);
    // The logged error marks the moment the load has failed. Checking IsInitialize before it would
    // pass simply because the load was still running.
    ASSERT_TRUE(RunUntil([&] { return Logged("Asset is invalid : 9003") > 0; }, 60));
    EXPECT_FALSE(badLabel->IsInitialize());
    Lua("GUI.Destroy(W('Bad'))");
    Step(3);
    // The label is destroyed after its failed load, and a hold still counted at that point would
    // be logged as a leak.
    EXPECT_EQ(Logged("Resoure leak"), 0u);

    // A font the font table lacks loads nothing and leaves the label hidden.
    const std::string other =
        Lua("return GUI.GetGuid(GUI.CreateText('Other', 'x', 10, 40, LoginUI.wnd, 0, 0, 'nosuchfont'))");
    const auto unknown = std::dynamic_pointer_cast<GUILabel>(GUIScriptAPI::GetByGuid(other));
    ASSERT_NE(unknown, nullptr);
    // There is no load or log line to wait for here, so a fixed number of frames gives a mistaken
    // load the chance to show itself.
    Step(5);
    // An unknown font leaves the name empty, whereas a known one is replaced by its key.
    EXPECT_EQ(unknown->FontName(), "");
    EXPECT_FALSE(unknown->IsInitialize());
}

// Sets the entry from a script under several limits. What is kept must end on a whole character,
// and the script must hear the limit event exactly when something was cut.
TEST_F(GUIScriptAPIControlsTest, LengthCutsThroughTheTableKeepSurrogatePairsWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    ASSERT_EQ(Lua(kForms), "");
    const std::string face = "\xF0\x9F\x98\x80"; // one code point, two UTF-16 units
    struct Case
    {
        int limit;
        bool equally;
        std::string entry;
        std::string kept;
        const char* calls;
    };
    // The expected results fit these weights: without equal counting a letter takes 1 and the
    // emoji 4, so "ab" plus the emoji needs 6 and is cut to "ab" at 5. With equal counting a
    // letter takes 2 and the emoji still 4, so "a" plus the emoji fills 6 and the "b" is dropped.
    // Where half of the pair would fit, as with limit 3, the whole emoji goes.
    for (const Case& c : {
             Case{5, false, "ab" + face, "ab", "too long Account"},
             Case{6, false, "ab" + face, "ab" + face, ""},
             Case{3, false, face, "", "too long Account"},
             Case{6, true, "a" + face + "b", "a" + face, "too long Account"},
             Case{4, true, "a" + face, "a", "too long Account"},
         })
    {
        Lua("GUI.SetInputInputLength(W('Account'), " + std::to_string(c.limit) +
            ") GUI.SetInputIsCharLengthEqually(W('Account'), " + (c.equally ? "true" : "false") + ")");
        // The field still holds the previous case's entry, so changing the limit may itself report
        // something. That is emptied here, and the check below sees just the events of the new
        // entry.
        Calls();
        Lua("GUI.SetInputText(W('Account'), '" + c.entry + "')");
        EXPECT_EQ(Lua("return GUI.GetInputText(W('Account'))"), c.kept) << c.limit << " " << c.entry;
        EXPECT_EQ(Calls(), c.calls) << c.limit << " " << c.entry;
    }
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// Drives pictures, mask pictures and frame animations from Lua, and confirms on the C++ objects
// that the values really arrived there.
TEST_F(GUIScriptAPIControlsTest, PicturesAndFrameAnimationsAreDrivenThroughTheTable)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    ASSERT_EQ(Lua(kForms), "");
    auto setting = std::make_shared<SpriteAnimSetting>();
    // The animation setting is found by the atlas key as text, the same string that is passed to
    // CreateSpriteFrame below.
    setting->ID = std::to_string(kAtlasKey);
    setting->FrameNum = 3;
    setting->Elipse = 0;
    SpriteAnimSettingDataPool::Instance().AddExtData(setting->ID, setting);
    // P, M and F are Lua globals, so the expressions in the cases and the later Play and Stop
    // calls refer to the same three controls.
    Lua("P = GUI.CreateSprite('Logo', '1800100010', 0, 0, LoginUI.wnd) "
        "M = GUI.CreateMaskSprite('Mask', '1800100010', 0, 40, LoginUI.wnd) "
        "F = GUI.CreateSpriteFrame('Anim', '" +
        std::to_string(kAtlasKey) + "', 0, 80, LoginUI.wnd)");
    // The casts check the class behind each creator. A null result here means the table made
    // something other than the expected control.
    const auto picture = std::dynamic_pointer_cast<GUISprite>(Element("Logo"));
    const auto mask = std::dynamic_pointer_cast<GUIMaskSprite>(Element("Mask"));
    const auto frames = std::dynamic_pointer_cast<GUISpriteFrame>(Element("Anim"));
    ASSERT_TRUE(picture && mask && frames);
    EXPECT_EQ(picture->Width(), 32) << "a picture made without a size takes its sprite's";

    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // Writes and reads are wrapped in functions called on the spot, because each case has to be a
    // single expression for tostring. The cases share their controls: P is made interactable
    // first, and the next case shows that disabling M leaves P as it was.
    for (const Case c : {
             Case{"GUI.GetSpriteSpriteName(P)", "1800100010"},
             Case{"GUI.GetSpriteSpriteName(nil)", "nil"},
             Case{
                 "(function() GUI.SetSpriteType(P, SpriteType.Filled) "
                 "GUI.SetImageFillMethod(P, SpriteFillMethod.Radial360_Top) GUI.SetImageFillAmount(P, 0.25) "
                 "return tostring(GUI.GetSpriteType(P)) .. ' ' .. tostring(GUI.GetImageFillMethod(P)) .. ' ' "
                 ".. GUI.GetImageFillAmount(P) end)()",
                 "Filled Radial360_Top 0.25"},
             Case{"tostring(GUI.GetSpriteType(nil)) .. ' ' .. tostring(GUI.GetImageFillMethod(nil))",
                  "Simple Horizontal_Left"},
             Case{"GUI.GetImageFillAmount(nil)", "0"},
             Case{"(function() GUI.SetImageGray(P, true) return GUI.GetImageGray(P) end)()", "true"},
             Case{"GUI.GetImageGray(nil)", "false"},
             Case{"(function() GUI.SetSpriteMiniMapMode(M, true) return GUI.GetSpriteMiniMapMode(M) end)()",
                  "true"},
             // The picture's own form comes first; a mask picture is a picture.
             Case{"(function() GUI.SetInteractable(P, true) return GUI.GetInteractable(P) end)()", "true"},
             Case{"(function() GUI.SetInteractable(M, false) "
                  "return tostring(GUI.GetInteractable(M)) .. ' ' .. tostring(GUI.GetInteractable(P)) end)()",
                  "false true"},
             Case{"Try(function() GUI.Play(nil) GUI.Stop(nil) GUI.SetFrameId(nil, '1') end)", "ok"},
         })
    {
        // Compared exactly, since no case here expects an error message with varying text around
        // it.
        EXPECT_EQ(Lua(std::string("return tostring(") + c.expression + ")"), c.expected) << c.expression;
    }
    // Reads the state the cases left on the picture, which shows that the table's getters were not
    // answering from a copy of their own.
    EXPECT_TRUE(picture->Interactable());
    EXPECT_TRUE(picture->ImageGray());

    Lua("GUI.Play(F)");
    EXPECT_TRUE(frames->isPlay);
    Step(3);
    Lua("GUI.Stop(F)");
    EXPECT_FALSE(frames->isPlay);
    // Taken after Stop and compared several frames later, so an animation that kept running would
    // be seen to move the shown area.
    const auto shown = frames->RawImg()->UvRect();
    Step(5);
    EXPECT_EQ(frames->RawImg()->UvRect(), shown) << "a stopped animation keeps its frame";
    Lua("GUI.Play(F)");
    EXPECT_TRUE(frames->isPlay) << "a later Play starts it again from its settings";
    // The fixture's tear-down does not clear this pool, so the test removes its own row.
    SpriteAnimSettingDataPool::Instance().ClearExtData();
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// The element's record of the resource instances it holds.
struct ElementBookAccess : UIElement
{
    // Reads a protected member of any UIElement without changing that class. The member pointer is
    // formed through the derived struct, as C++ requires for protected access, but its type
    // belongs to UIElement, so it applies to a button that is not an ElementBookAccess. No object
    // of this struct is created.
    static std::size_t Count(UIElement& element)
    {
        return (element.*(&ElementBookAccess::m_ResoureNames)).Count();
    }
};

// Follows the grey look through a full cycle of disabling, enabling and disabling again, and
// checks that the materials are loaded once, kept, and given back on destruction.
TEST_F(GUIScriptAPIControlsTest, AButtonWithoutTransitionLooksGreyWhileDisabledAndItsCaptionGetsItsFont)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    ASSERT_EQ(Lua(kForms), "");
    const auto button = std::dynamic_pointer_cast<GUIButton>(Element("Login"));
    ASSERT_NE(button, nullptr);
    // Waits for the caption's font separately, because the button being initialized does not show
    // that the font has come too.
    ASSERT_TRUE(RunUntil([&] { return button->LabelText()->GetFont() != nullptr; }, 60))
        << "the caption's font";
    EXPECT_EQ(button->LabelText()->GetFont()->Name(), "plain");
    // A null material means the graphic uses the engine's default one, so these checks state that
    // nothing grey has been applied yet.
    EXPECT_EQ(button->Img()->GetMaterial(), nullptr) << "an interactable button keeps the default material";
    EXPECT_EQ(button->LabelText()->GetMaterial(), nullptr);

    Lua("GUI.SetInteractable(W('Login'), false)");
    // The first disabling starts loads for the materials, which arrive some frames later. The
    // image and the caption use different ones, so both names are checked.
    ASSERT_TRUE(RunUntil([&] { return button->LabelText()->GetMaterial() != nullptr; }, 60));
    ASSERT_NE(button->Img()->GetMaterial(), nullptr);
    EXPECT_EQ(button->Img()->GetMaterial()->Name(), "GrayMat");
    EXPECT_EQ(button->LabelText()->GetMaterial()->Name(), "GrayFontMat");

    Lua("GUI.SetInteractable(W('Login'), true)");
    // Checked without stepping a frame: enabling the button removes both materials at once.
    EXPECT_EQ(button->Img()->GetMaterial(), nullptr);
    EXPECT_EQ(button->LabelText()->GetMaterial(), nullptr);
    // Disabled again, the held materials come back at once without a second load.
    const std::size_t held = ElementBookAccess::Count(*button);
    Lua("GUI.SetInteractable(W('Login'), false)");
    // No frame has passed since the call, so the material can only be the one already held.
    EXPECT_EQ(button->Img()->GetMaterial()->Name(), "GrayMat");
    EXPECT_EQ(ElementBookAccess::Count(*button), held);

    // Destruction gives every hold back: no leak is logged.
    Lua("GUI.Destroy(W('Login'))");
    // Lets a few frames pass after the destroy call, so a leak reported with a delay is still
    // counted.
    Step(3);
    EXPECT_EQ(Logged("Resoure leak"), 0u);
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

struct MemberCase
{
    // An expression in Lua and text its answer must contain. The expected part is a std::string
    // because some cases build it from a number at run time.
    const char* expression;
    std::string expected;
};

// The members scripts reach on the control objects themselves.
class GUIControlMembersTest : public GUIScriptAPIControlsTest
{
protected:
    // Each expression is read through tostring; a refused write answers its error text.
    void ExpectMembers(const std::vector<MemberCase>& cases)
    {
        // The expressions run in list order against the same controls, so a value written by one
        // case is still there for the ones after it and for the checks that follow the list.
        for (const MemberCase& c : cases)
        {
            // The substring match lets a refused write be recognized by "does not exist", whatever
            // Lua puts around those words. It also means that a short expected text can match a
            // longer answer.
            EXPECT_THAT(Lua(std::string("return tostring(") + c.expression + ")"), HasSubstr(c.expected))
                << c.expression;
        }
    }
};

// Reaches the button's members directly on the Lua object, where the other tests use functions of
// the GUI table. Some cases write a member and read it back through the table, so both ways must
// lead to the same property.
TEST_F(GUIControlMembersTest, ButtonMembersAreReachedOnTheObjectAndTheReadOnlyOnesRefuseWrites)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    ASSERT_EQ(Lua(kForms), "");
    // A colour-tint button made through the class's own creator.
    Lua("T = GUIButton.CreateButton('Tint', '1800100030', 0, 400, LoginUI.wnd, Transition.ColorTint, 'Tint', "
        "40, 20, false, false)");
    // Login has no transition and T has a colour tint, so the pair shows when a state colour is
    // kept. A colour written without alpha reads back with alpha 1. Reading a member the class
    // lacks gives nil without an error, while writing such a member or a read-only one raises
    // "does not exist". The brackets around HighlightSprite make an empty name visible, since an
    // empty expected text would match every answer.
    const std::vector<MemberCase> cases = {
        {"W('Login').TextString", "Log in"},
        {"(function() W('Login').TextString = 'Enter' return GUI.GetButtonText(W('Login')) end)()", "Enter"},
        {"C(W('Login').Label_Color)", "0,0,0,1"},
        {"(function() W('Login').Label_Color = {r = 1, g = 0, b = 0} return C(W('Login').Label_Color) end)()",
         "1,0,0,1"},
        // Without a colour-tint transition the state tints are not kept.
        {"(function() local c = C(W('Login').PressedColor) W('Login').PressedColor = {r = 0, g = 1, b = 0} "
         "return tostring(C(W('Login').PressedColor) == c) end)()",
         "true"},
        {"(function() T.PressedColor = {r = 0, g = 1, b = 0} return C(T.PressedColor) end)()", "0,1,0,1"},
        {"(function() T.HighlightedColor = {r = 0, g = 0, b = 1} return C(T.HighlightedColor) end)()",
         "1,1,1,1"},
        {"(function() T.NormalColor = {r = 0.5, g = 0.5, b = 0.5} return C(T.NormalColor) end)()",
         "0.5,0.5,0.5,1"},
        {"(function() T.DisabledColor = {r = 0, g = 0, b = 0} return C(T.DisabledColor) end)()", "0,0,0,1"},
        {"(function() W('Login').FontSize = 22 return W('Login').FontSize end)()", "22"},
        {"(function() W('Login').PlayClickSound = false return W('Login').PlayClickSound end)()", "false"},
        {"(function() W('Login').Interactable = false return GUI.GetInteractable(W('Login')) end)()", "false"},
        {"W('Login').AutoSize", "true"},
        {"T.AutoSize", "false"},
        {"Try(function() W('Login').AutoSize = false end)", "does not exist"},
        // The selectable base's members, read only.
        {"W('Login').NormalSprite", "1800100030"},
        {"'[' .. tostring(W('Login').HighlightSprite) .. ']'", "[]"},
        {"tostring(W('Login').Transition)", "None"},
        {"tostring(T.Transition)", "ColorTint"},
        {"Try(function() W('Login').Transition = Transition.SpriteSwap end)", "does not exist"},
        {"Try(function() W('Login').NormalSprite = '1800100010' end)", "does not exist"},
        {"W('Login'):GetButtonSpriteName()", "1800100030"},
        {"(function() W('Login'):SetButtonSpriteName('1800100010') return W('Login').NormalSprite end)()",
         "1800100010"},
        {"W('Login'):OnDrag('Login')", "true"},
        {"Try(function() W('Login'):Select() W('Login'):ImageAutoSize() end)", "ok"},
        // A member of another class is not there.
        {"Try(function() return W('Login').InputLength end)", "ok"},
        {"W('Login').InputLength", "nil"},
        {"Try(function() W('Login').InputLength = 3 end)", "does not exist"},
    };
    ExpectMembers(cases);
    const auto button = std::dynamic_pointer_cast<GUIButton>(Element("Login"));
    ASSERT_NE(button, nullptr);
    // Checks on the object that the refused writes changed nothing. The same goes for Transition
    // in the next line; the lines after it confirm the writes that were accepted.
    EXPECT_TRUE(button->AutoSize()) << "the refused write left the member";
    EXPECT_EQ(button->Transition(), GUISelectable::eTransition::None);
    EXPECT_EQ(button->LabelText()->GetText(), "Enter");
    EXPECT_EQ(button->FontSize(), 22);
    EXPECT_FALSE(button->PlayClickSound());
}

// A password can be read in two ways: the Text member gives the entry as it is, and GetInputText
// gives the mask. The test pins down this difference and checks the field's other members, both
// writable and read-only.
TEST_F(GUIControlMembersTest, InputFieldMembersReadTheEntryAndGetInputTextAPasswordOnlyAsItsMask)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    ASSERT_EQ(Lua(kForms), "");
    // Both fields are filled through the object's own method, so the first cases have known
    // entries to read.
    Lua(std::string("W('Password'):SetInputText('") + kPassword + "') W('Account'):SetInputText('hero')");
    // The order matters for Account: its entry is read as "hero" first, and later the length is
    // lowered to 3, which cuts "abcdef" to "abc". The font name reads back as the key, not as the
    // "system" it was created with.
    const std::vector<MemberCase> cases = {
        {"W('Account').Text", "hero"},
        {"W('Account'):GetInputText()", "hero"},
        {"W('Password').Text", kPassword},
        {"W('Password'):GetInputText()", "******"},
        {"Try(function() W('Password').Text = 'x' end)", "does not exist"},
        {"tostring(W('Password').InputFieldType)", "Password"},
        {"tostring(W('Account').InputFieldType)", "Standard"},
        {"tostring(W('Account').InputContentType)", "Standard"},
        {"Try(function() W('Account').InputContentType = InputField.ContentType.Pin end)", "does not exist"},
        {"W('Account').InputLength", "8"},
        {"(function() W('Account').InputLength = 3 W('Account'):SetInputText('abcdef') "
         "return W('Account').Text end)()",
         "abc"},
        {"(function() W('Account').IsCharLengthEqually = true return W('Account').IsCharLengthEqually end)()",
         "true"},
        {"(function() W('Account').Interactable = false return GUI.GetInteractable(W('Account')) end)()",
         "false"},
        {"(function() W('Account').FontSize = 18 return W('Account').FontSize end)()", "18"},
        {"(function() W('Account').TextColor = {r = 0, g = 0, b = 1} return C(W('Account').TextColor) end)()",
         "0,0,1,1"},
        {"(function() W('Account').LabelAlignment = TextAnchor.MiddleRight "
         "return tostring(W('Account').LabelAlignment) end)()",
         "MiddleRight"},
        {"(function() W('Account').PlaceholderAlignment = TextAnchor.LowerLeft "
         "return tostring(W('Account').PlaceholderAlignment) end)()",
         "LowerLeft"},
        {"(function() W('Account').InputLineType = InputField.LineType.MultiLineNewline "
         "return tostring(W('Account').InputLineType) end)()",
         "MultiLineNewline"},
        {"W('Account').FontName", std::to_string(kFontKey)},
        {"Try(function() W('Account').FontName = 'system' end)", "does not exist"},
        {"tostring(W('Account').HorizontalOverflow)", "Wrap"},
        {"Try(function() W('Account').VerticalOverflow = VerticalWrapMode.Overflow end)", "does not exist"},
        {"W('Account').PlaceholderText", "nil"},
        {"W('Account').NormalSprite", "1800100010"},
        {"(function() W('Account'):SetPlaceholderTxtColor({r = 1, g = 0, b = 0}) return 'ok' end)()", "ok"},
    };
    ExpectMembers(cases);
    const auto account = std::dynamic_pointer_cast<GUIInputField>(Element("Account"));
    const auto password = std::dynamic_pointer_cast<GUIInputField>(Element("Password"));
    ASSERT_TRUE(account && password);
    EXPECT_EQ(password->Text(), kPassword) << "the field keeps the clear entry for itself";
    // The script gave no alpha, and the colour that reaches the placeholder has alpha 1.
    EXPECT_EQ(account->PlaceholderUI()->GetColor(), Platform::Engine::Color(1, 0, 0, 1));
    // The script disabled the wrapper; the engine's input field must have followed. The line type
    // in the next check has to be passed on in the same way.
    EXPECT_FALSE(account->InputField()->Interactable());
    EXPECT_EQ(account->InputField()->GetLineType(), GUIInputField::LineType::MultiLineNewline);
    // The clear entry was written and read by script in this test, and the client's log must still
    // not contain it.
    EXPECT_EQ(Logged("hunter"), 0u);
}

// Covers a label made by the class's own creator, with the writes checked both through Lua and on
// the engine's text component.
TEST_F(GUIControlMembersTest, LabelMembersReadEveryPropertyAndWriteOnlyTheWritableOnes)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    ASSERT_EQ(Lua(kForms), "");
    Lua("L = GUILabel.CreateText('Title', 'Welcome back', 10, 10, LoginUI.wnd, 0, 0, 'system', false, false, "
        "true)");
    const auto label = std::dynamic_pointer_cast<GUILabel>(Element("Title"));
    ASSERT_NE(label, nullptr);
    // AutoSize takes effect and the text can be measured only once the font is there, so the cases
    // below would be too early without this wait.
    ASSERT_TRUE(RunUntil([&] { return label->IsInitialize(); }, 60));
    // Writable members are set and read back in one expression. The measured sizes, font name,
    // rich text and auto size refuse a write, and the engine's text component behind the label
    // reads as nil in Lua.
    const std::vector<MemberCase> cases = {
        {"L.TextString", "back"},
        {"(function() L.TextString = 'Hi' return L.TextString end)()", "Hi"},
        {"tostring(L.LabelType)", "Free"},
        {"(function() L.LabelType = LabelType.ConstW return tostring(L.LabelType) end)()", "ConstW"},
        {"(function() L.Style = FontStyle.Bold return tostring(L.Style) end)()", "Bold"},
        {"(function() L.FontSize = 30 return L.FontSize end)()", "30"},
        {"(function() L.LineSpacing = 1.5 return L.LineSpacing end)()", "1.5"},
        {"(function() L.Alignment = TextAnchor.MiddleCenter return tostring(L.Alignment) end)()",
         "MiddleCenter"},
        {"L.FontName", std::to_string(kFontKey)},
        {"L.CacheAutoSize", "true"},
        {"L.AutoSize", "true"},
        {"L.IsRichText", "false"},
        {"L.IsBestFit", "false"},
        {"(function() L:SetFontSizeBestFit() return 'ok' end)()", "ok"},
        {"L.GOActive", "true"},
        {"tostring(L.PreferWidth > 0 and L.PreferHeight > 0)", "true"},
        {"Try(function() L.IsRichText = true end)", "does not exist"},
        {"Try(function() L.AutoSize = false end)", "does not exist"},
        {"Try(function() L.PreferWidth = 3 end)", "does not exist"},
        {"Try(function() L.FontName = 'broken' end)", "does not exist"},
        {"L.Label", "nil"},
    };
    ExpectMembers(cases);
    // The cases read the members back from the label itself; this and the next check make sure
    // that the style and size were also handed to the text component.
    EXPECT_EQ(label->Label()->GetFontStyle(), Platform::Engine::FontStyle::Bold);
    EXPECT_EQ(label->Label()->FontSize(), 30);
    EXPECT_TRUE(label->Label()->ResizeTextForBestFit()) << "best fit reaches the text, not the member";
    EXPECT_FALSE(label->IsRichText());
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// Auto size keeps a button's main object at its image's sprite size (32 x 32 here) through the layout
// pass; without it the button keeps the size it was given.
TEST_F(GUIControlMembersTest, AnAutoSizedButtonTakesItsSpritesSizeAndKeepsItUntilAutoSizeIsOff)
{
    // Login serves as the auto-sized button and Fixed as the one without. Both use the same
    // sprite, so the difference in size comes from the flag.
    ASSERT_NO_FATAL_FAILURE(OpenLogin());
    Lua("GUIButton.CreateButton('Fixed', '1800100030', 0, 400, LoginUI.wnd, Transition.None, 'Fixed', 120, 30, "
        "false, false)");
    const auto login = std::dynamic_pointer_cast<GUIButton>(Element("Login"));
    const auto fixed = std::dynamic_pointer_cast<GUIButton>(Element("Fixed"));
    ASSERT_TRUE(login && fixed);
    // Fixed is made after OpenLogin has done its waiting, so its own resources have to be waited
    // for here.
    ASSERT_TRUE(RunUntil([&] { return fixed->IsInitialize(); }, 60));
    Step();
    auto size = [](const GUIButton& button)
    {
        // Measures the laid-out rectangle of the main object and not the button's Width member, so
        // it shows the size after the layout has had its say.
        const auto rect = button.MainGo()->Go()->GetRectTransform()->GetRect();
        return std::pair{rect.width, rect.height};
    };
    EXPECT_EQ(size(*login), std::pair(32.0f, 32.0f)) << "made with 200 x 50 and auto size";
    EXPECT_EQ(size(*fixed), std::pair(120.0f, 30.0f));

    // Off: the fitter goes and a new size stays through later layout passes.
    login->AutoSize(false);
    login->Width(150);
    // Passes two frames so that a size fitter still attached would have time to pull the width
    // back from 150 to 32.
    Step(2);
    EXPECT_EQ(size(*login).first, 150.0f);
    // On again: the size follows the sprite at once, before any frame.
    login->AutoSize(true);
    // Read before stepping, so the size must be set by the AutoSize call itself. The repeat after
    // two frames shows that the layout keeps it.
    EXPECT_EQ(size(*login), std::pair(32.0f, 32.0f));
    Step(2);
    EXPECT_EQ(size(*login), std::pair(32.0f, 32.0f));
    // The script reads the same property that was switched off and on from C++.
    EXPECT_EQ(Lua("return tostring(GUI.GetChild(LoginUI.wnd, 'Login').AutoSize)"), "true");
}

} // namespace
} // namespace CorvaTest
