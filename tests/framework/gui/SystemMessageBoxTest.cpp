/*
 * Drives the system message box through the hook the network calls, with clicks from the UI
 * driver, and checks who is answered, how often, and when the scene objects are freed. The fixture
 * writes the box's two pictures, points the native runtime at the harness's folders and installs
 * the box's services, so a test just calls Show and clicks. Answers collect in one list as
 * "caller:OK" or "caller:NO", which exposes both a wrong order and a repeated callback. A closed
 * box keeps its objects for six seconds of real time, and the tests work inside and past that
 * window.
 */
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/gui/SystemMessageBox.h"
#include "framework/native/NativeRuntime.h"
#include "framework/net/NetHooks.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::ObjectRef;
using Platform::Engine::SceneObject;
using Platform::Testkit::UiDriver;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{

// Scene paths for the driver, starting at the box's root object; FindChild takes the same buttons
// relative to that root, as "Back/OK".
constexpr const char* OK = "SystemMessageBox/Back/OK";
constexpr const char* NO = "SystemMessageBox/Back/NO";

class SystemMessageBoxTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        WritePictures();
        // The folders are set before Init, and the pictures are already on disk by then, so the
        // first Show of a test finds them.
        NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(), harness.PersistentDataPath().string());
        NativeRuntime::Init(false);
        InstallSystemMessageBoxServices();
    }

    void WritePictures()
    {
        WriteFile("SysBox.png", CorvaTest::PngFile(300, 160, {20, 20, 40, 230}));
        // The button's width of 90 is the value the first test expects from the OK button's sprite
        // rectangle, so the two must change together.
        WriteFile("SysButton.png", CorvaTest::PngFile(90, 32, {120, 90, 30, 255}));
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path folder = harness.StreamingAssetsPath() / "Launcher";
        // Needed on every write, because RemovePictures deletes the whole folder and a later
        // WritePictures has to bring it back; it does nothing when the folder exists.
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void RemovePictures()
    {
        std::filesystem::remove_all(harness.StreamingAssetsPath() / "Launcher");
    }

    // What the network shows through its hook; every answer is recorded under the caller's name.
    void Show(const std::string& text, const std::string& caller)
    {
        // The caller's name is captured by value: the answer comes with a later click, when the
        // reference passed to Show may no longer be valid.
        NetHooks::Current().DisplaySystemBox(text, [this, caller](bool ok) {
            answers.push_back(caller + (ok ? ":OK" : ":NO"));
        });
        Step();
    }
    // Null when there is no box, as after the delayed release, so tests fetch the pointer while
    // the box still exists.
    SceneObject* UI() const
    {
        SystemMessageBox* box = BaseSystemMessageBox::Instance().Box();
        return box != nullptr ? box->UI() : nullptr;
    }
    // Counts captured log lines that name SysBox.png, so it depends on a read of that file being
    // logged; reads of SysButton.png are not counted.
    int PictureReads() const
    {
        int reads = 0;
        for (const std::string& line : logs.Texts())
        {
            reads += line.find("SysBox.png") != std::string::npos ? 1 : 0;
        }
        return reads;
    }

    CorvaTest::CDebugCapture logs;
    std::vector<std::string> answers;
};

TEST_F(SystemMessageBoxTest, AnOkClickAnswersOnceClosesTheBoxAndFreesItSixSecondsLater)
{
    // Stops the test here if the hook is empty, since Show would otherwise call an empty
    // std::function and throw.
    ASSERT_TRUE(NetHooks::Current().DisplaySystemBox) << "the registration installs the network's hook";
    Show("服务器无法连接，是否回到选服界面？", "net");
    const std::string shown = UiDriver::Dump();
    EXPECT_THAT(shown, HasSubstr("服务器无法连接，是否回到选服界面？"));
    EXPECT_THAT(shown, HasSubstr("OK"));
    SceneObject* ui = UI();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->SurvivesSceneLoad());
    EXPECT_EQ(ui->GetComponent<Platform::Engine::Canvas>()->SortingOrder(), SystemMessageBox::SortingOrder);
    EXPECT_EQ(ui->FindChild("Back/OK")->GetComponent<Platform::Engine::Image>()->GetSprite()->GetRect().width, 90);

    const auto hit = UiDriver::Click(OK);
    EXPECT_TRUE(hit.ReachedElement());
    EXPECT_THAT(answers, ElementsAre("net:OK"));
    EXPECT_FALSE(BaseSystemMessageBox::Instance().IsOpen());
    // Closing takes the box out of the driver's dump at once, although its objects live on until
    // the release below.
    EXPECT_THAT(UiDriver::Dump(), Not(HasSubstr("SystemMessageBox"))) << "closed boxes take no clicks";

    // The raw pointer may dangle after the release, so the object's life is followed through an
    // ObjectRef.
    ObjectRef<SceneObject> kept(ui);
    // 5900 ms is just short of the six seconds, and 200 ms more makes 6100, just past them.
    Advance(5900);
    EXPECT_TRUE(kept.IsAlive());
    Advance(200);
    EXPECT_FALSE(kept.IsAlive());
    EXPECT_EQ(BaseSystemMessageBox::Instance().Box(), nullptr);
    // Asked again after the release, to show that freeing the box does not answer a second time.
    EXPECT_THAT(answers, ElementsAre("net:OK"));
}

// The first answer starts the six-second wait and the second Show, three seconds later, must
// cancel it. Another four seconds bring the clock to about seven, where a wait that was still
// running would already have freed the objects.
TEST_F(SystemMessageBoxTest, ShownAgainWithinSixSecondsItReusesItsObjectsAndIsNotFreed)
{
    Show("没有检测到网络, 请联网后继续...", "first");
    EXPECT_EQ(PictureReads(), 1);
    SceneObject* ui = UI();
    UiDriver::Click(NO);
    Advance(3000);
    Show("更新成功，游戏将会重启", "second");
    EXPECT_EQ(UI(), ui) << "the same scene objects";
    EXPECT_EQ(PictureReads(), 1) << "no file is read again";
    EXPECT_FALSE(BaseSystemMessageBox::Instance().ReleasePending());
    Advance(4000);
    ObjectRef<SceneObject> kept(ui);
    EXPECT_TRUE(kept.IsAlive()) << "six seconds after the first answer nothing is freed";
    EXPECT_EQ(ui->FindChild("Back/Content")->GetComponent<Platform::Engine::Text>()->GetText(),
              "更新成功，游戏将会重启");
    UiDriver::Click(OK);
    EXPECT_THAT(answers, ElementsAre("first:NO", "second:OK"));
}

TEST_F(SystemMessageBoxTest, ANewerDisplayAnswersTheOpenOneWithNoAndOnlyTheNewestHearsThePlayer)
{
    Show("one", "first");
    Show("two", "second");
    // Checked before any click: the second Show itself answers the first caller with NO, so a
    // replaced caller is not left waiting.
    EXPECT_THAT(answers, ElementsAre("first:NO"));
    EXPECT_TRUE(BaseSystemMessageBox::Instance().IsOpen());
    UiDriver::Click(OK);
    EXPECT_THAT(answers, ElementsAre("first:NO", "second:OK"));
    UiDriver::Click(OK);
    EXPECT_THAT(answers, ElementsAre("first:NO", "second:OK")) << "a closed box answers nobody";
}

// The box is reopened right after each answer, so a callback left over from an earlier round would
// show up as an extra entry or under the wrong name.
TEST_F(SystemMessageBoxTest, EveryNoClickOfManyOpensAndClosesCallsBackExactlyOnce)
{
    for (int i = 0; i < 5; ++i)
    {
        Show("retry?", "call" + std::to_string(i));
        UiDriver::Click(NO);
    }
    EXPECT_THAT(answers, ElementsAre("call0:NO", "call1:NO", "call2:NO", "call3:NO", "call4:NO"));
}

TEST_F(SystemMessageBoxTest, TheReleaseWaitsRealTimeWhateverTheTimeScale)
{
    Show("paused game", "caller");
    ObjectRef<SceneObject> kept(UI());
    UiDriver::Click(OK);
    // Game time stands still from here on, so a release that counted game time would never come
    // and RunUntil would use up its 400 tries.
    Platform::Engine::Time::SetTimeScale(0.0f);
    const double start = Platform::Engine::Time::RealtimeSinceStartup();
    const double gameTime = Platform::Engine::Time::GameTime();
    ASSERT_TRUE(RunUntil([&] { return !kept.IsAlive(); }, 400));
    // Proves that the release came without any game time passing; the two bounds below allow a
    // tenth of a second either side of six.
    EXPECT_EQ(Platform::Engine::Time::GameTime(), gameTime);
    EXPECT_GE(Platform::Engine::Time::RealtimeSinceStartup() - start, 5.9);
    EXPECT_LE(Platform::Engine::Time::RealtimeSinceStartup() - start, 6.1);
}

TEST_F(SystemMessageBoxTest, MissingPicturesLeaveTheBoxUsableAndAreTriedAgainOnTheNextOpen)
{
    RemovePictures();
    Show("no pictures", "first");
    SceneObject* ui = UI();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->FindChild("Back")->GetComponent<Platform::Engine::Image>()->GetSprite(), nullptr);
    // Both the sprite on the object and the texture slot behind it stay empty, and the empty slot
    // is what a later open can fill.
    EXPECT_EQ(BaseSystemMessageBox::Instance().Box()->BoxBack(), nullptr);

    // Without pictures the buttons keep their template size and still take the click.
    UiDriver::Click(OK);
    WritePictures();
    Show("pictures", "second");
    // The same scene objects are in use, so the pictures were loaded on reopening and not because
    // the box was built anew.
    EXPECT_EQ(UI(), ui);
    ASSERT_NE(BaseSystemMessageBox::Instance().Box()->BoxBack(), nullptr);
    EXPECT_EQ(BaseSystemMessageBox::Instance().Box()->BoxBack()->Name(), "back");
    EXPECT_NE(ui->FindChild("Back")->GetComponent<Platform::Engine::Image>()->GetSprite(), nullptr);
    UiDriver::Click(NO);
    EXPECT_THAT(answers, ElementsAre("first:OK", "second:NO"));
}

// The window is far larger than the screen and its canvas sorts at 5000, so the click on OK
// arrives only if the box's own sorting order lies above that. The covered button's count of zero
// shows that the click does not also fall through to it.
TEST_F(SystemMessageBoxTest, ItTakesTheClickOverAWindowLayerThatCoversTheScreen)
{
    SceneObject* layer = CorvaTest::NewCanvas("Layer");
    layer->GetComponent<Platform::Engine::Canvas>()->SetSortingOrder(5000);
    SceneObject* window = CorvaTest::Element("Window", layer, {0, 0}, {4000, 4000});
    window->AddComponent<CorvaTest::Panel>();
    auto* covered = window->AddComponent<CorvaTest::Button>();
    Show("over the windows", "caller");
    const auto hit = UiDriver::Click(OK);
    EXPECT_TRUE(hit.ReachedElement());
    EXPECT_THAT(answers, ElementsAre("caller:OK"));
    EXPECT_EQ(covered->clicks, 0);
}

// Calls CreateImage directly on a slot passed by reference, first with bad bytes on an empty slot,
// then with a good picture, then with bad bytes again. The last call matters: a failed decode must
// clear the old texture instead of leaving it in place.
TEST_F(SystemMessageBoxTest, AnUndecodablePictureEmptiesItsSlot)
{
    std::shared_ptr<Platform::Engine::Texture2D> slot;
    const std::vector<uint8_t> garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    SystemMessageBox::CreateImage(slot, garbage);
    EXPECT_EQ(slot, nullptr);
    // Width and height differ, so swapped dimensions would be noticed.
    SystemMessageBox::CreateImage(slot, CorvaTest::PngFile(4, 2, {1, 1, 1, 1}));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Width(), 4);
    EXPECT_EQ(slot->Height(), 2);
    EXPECT_TRUE(slot->Linear()) << "a new slot is a linear texture without mipmaps";
    EXPECT_FALSE(slot->MipChain());
    EXPECT_FALSE(slot->IsReadable()) << "nothing reads the pixels: only the size is kept";
    EXPECT_TRUE(slot->Applied());
    SystemMessageBox::CreateImage(slot, garbage);
    EXPECT_EQ(slot, nullptr);
}

} // namespace
