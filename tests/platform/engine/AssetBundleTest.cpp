/*
 * Writes bundles to bytes in memory, reads them back and checks what loading, unloading and
 * refusing do. Contents pass through AssetBundleFormat::Write, which throws on invalid input,
 * while AssetBundle::LoadFromMemory answers bad bytes with null and a logged error. Templates are
 * text, one line per object with a path and a component list, and the same rules are tested on
 * their own through IsValidTemplate. The async tests change static settings of AssetBundle, so the
 * fixture resets them after each test.
 */
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateComponents.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// The length comes from the view, so no terminating zero is added and an empty text gives an empty
// vector.
std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Two entries share the name "hero" but differ in kind. That is allowed, because an entry is
// identified by name and kind together.
AssetBundleContents Sample()
{
    return {42,
            {{"hero", AssetKind::Template, Bytes("hero|Transform\nhero/body|MeshRenderer,MeshFilter\n")},
             {"hero", AssetKind::Texture, Bytes("pixels")},
             {"intro", AssetKind::Text, Bytes("hello")}}};
}

class AssetBundleTest : public EngineTest
{
protected:
    // The create delay and the forced failures are static, so without this reset one test's
    // settings would reach the next.
    void TearDown() override
    {
        AssetBundle::ResetTestSettings();
        EngineTest::TearDown();
    }
};

TEST_F(AssetBundleTest, WrittenBundleReadsBackAndLoadsFilterByKind)
{
    const auto bytes = AssetBundleFormat::Write(Sample());
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->BundleId(), 42u);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"hero", "hero", "intro"}));

    auto texture = bundle->LoadAsset("hero", AssetKind::Texture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Text(), "pixels");
    EXPECT_EQ(bundle->LoadAsset("hero", AssetKind::Texture), texture) << "one object per entry";
    // With Any the first entry of that name in written order wins, here the template that stands
    // before the texture.
    EXPECT_EQ(bundle->LoadAsset("hero", AssetKind::Any)->Kind(), AssetKind::Template);
    EXPECT_FALSE(bundle->LoadAsset("hero", AssetKind::Sprite));
    EXPECT_FALSE(bundle->LoadAsset("intro", AssetKind::Audio));
    EXPECT_EQ(bundle->LoadAllAssets(AssetKind::Text).size(), 1u);
    EXPECT_EQ(bundle->LoadAllAssets(AssetKind::Any).size(), 3u);
}

TEST_F(AssetBundleTest, UnloadWithObjectsMarksLoadedAssets)
{
    // The count is static, so the test compares it with its starting value and doesn't assume
    // zero.
    const int before = AssetBundle::LoadedCount();
    const auto bytes = AssetBundleFormat::Write(Sample());
    auto kept = AssetBundle::LoadFromMemory(bytes);
    auto dropped = AssetBundle::LoadFromMemory(bytes);
    EXPECT_EQ(AssetBundle::LoadedCount(), before + 2);
    auto keptText = kept->LoadAsset("intro", AssetKind::Text);
    auto droppedText = dropped->LoadAsset("intro", AssetKind::Text);
    kept->Unload(false);
    dropped->Unload(true);
    // A second unload must not lower the count again; otherwise it would end one below the
    // starting value.
    dropped->Unload(true);
    EXPECT_EQ(AssetBundle::LoadedCount(), before);
    EXPECT_FALSE(keptText->IsUnloaded());
    EXPECT_TRUE(droppedText->IsUnloaded());
    // Unload(false) spares objects already handed out, but the bundle itself gives no more assets.
    EXPECT_FALSE(kept->LoadAsset("intro", AssetKind::Text));
}

TEST_F(AssetBundleTest, MalformedBytesGiveNullAndOneLoggedError)
{
    const auto good = AssetBundleFormat::Write(Sample());
    std::vector<std::vector<std::uint8_t>> cases;
    cases.push_back({});
    cases.push_back(Bytes("CVAX"));
    // Cut 13 ends one byte before the first entry, cut 20 right after its name and before its
    // kind, and the last cut drops a single byte from the end.
    for (std::size_t cut : {std::size_t{5}, std::size_t{13}, std::size_t{20}, good.size() - 1})
    {
        cases.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // One byte too many is refused as well: the entries must use up the buffer exactly.
    auto trailing = good;
    trailing.push_back(0);
    cases.push_back(trailing);
    auto hugeCount = good;
    hugeCount[10] = 0xff;
    hugeCount[11] = 0xff;
    cases.push_back(hugeCount);
    auto badVersion = good;
    badVersion[4] = 2;
    cases.push_back(badVersion);
    auto hugePayload = good;
    // First entry: name length at 14, name "hero" at 16, kind at 20, payload length at 21.
    hugePayload[24] = 0x7f;
    // Byte 24 belongs to the payload length, so the entry now claims more bytes than the buffer
    // holds. The reader has to compare the length with what is left before it takes the payload.
    cases.push_back(hugePayload);
    auto badKind = good;
    badKind[20] = 99;
    cases.push_back(badKind);

    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // Clearing first makes the count belong to this case alone, so it shows exactly one error
        // per refusal.
        harness.Logs().Clear();
        EXPECT_FALSE(AssetBundle::LoadFromMemory(cases[i])) << "case " << i;
        EXPECT_EQ(harness.Logs().Count(LogType::Error), 1u) << "case " << i;
    }
}

TEST_F(AssetBundleTest, RefusedContentsAreNotWritten)
{
    // In order: an empty name, Any as a stored kind, the same name and kind twice, a component
    // that templates may not name, a path with "..", and a template without any object.
    const std::vector<AssetBundleContents> refused{
        {1, {{"", AssetKind::Data, {}}}},
        {1, {{"a", AssetKind::Any, {}}}},
        {1, {{"a", AssetKind::Data, {}}, {"a", AssetKind::Data, {}}}},
        {1, {{"t", AssetKind::Template, Bytes("root|LuaScript")}}},
        {1, {{"t", AssetKind::Template, Bytes("root/../x")}}},
        {1, {{"t", AssetKind::Template, Bytes("")}}},
    };
    for (std::size_t i = 0; i < refused.size(); ++i)
    {
        EXPECT_THROW(AssetBundleFormat::Write(refused[i]), std::invalid_argument) << "case " << i;
    }
    // A line may be a bare path with no components, and a line may end in a carriage return and
    // line feed.
    EXPECT_TRUE(AssetBundleFormat::IsValidTemplate("root\nroot/child|Transform,Camera\r\n"));
}

// A behaviour of a layer above the engine that templates may name, with one setting.
class ProbeBehaviour : public Behaviour
{
public:
    // Keeps "none" when the template gives no settings, since the maker below writes it only for a
    // listed pair.
    std::string mode = "none";
};

TEST_F(AssetBundleTest, ARegisteredTemplateBehaviourIsAllowedWithCheckedSettingsAndMadeOnItsObject)
{
    // A registration is a pair of callbacks: the first checks a settings list and gives the reason
    // for a refusal, the second adds the component and applies the list.
    RegisterTemplateBehaviour("ProbeBehaviour",
                              {[](std::string_view list, std::string* why)
                               {
                                   std::vector<std::pair<std::string_view, std::string_view>> settings;
                                   if (!ReadTemplateSettings(list, settings, why))
                                   {
                                       return false;
                                   }
                                   // This loop judges keys only. Malformed lists such as "mode="
                                   // or "mode=a;;" have to be refused before it.
                                   for (const auto& [key, value] : settings)
                                   {
                                       if (key != "mode")
                                       {
                                           *why = "unknown key";
                                           return false;
                                       }
                                   }
                                   return true;
                               },
                               [](SceneObject& object, std::string_view list)
                               {
                                   std::vector<std::pair<std::string_view, std::string_view>> settings;
                                   ReadTemplateSettings(list, settings);
                                   auto* probe = object.AddComponent<ProbeBehaviour>();
                                   for (const auto& [key, value] : settings)
                                   {
                                       // The key isn't looked at here, because the check lets only
                                       // "mode" through. If the check accepted a second key, this
                                       // line would need to tell them apart. The view is copied
                                       // into a string, so the component doesn't depend on the
                                       // template's text.
                                       probe->mode = std::string(value);
                                   }
                               }});
    struct Case
    {
        const char* line;
        bool valid;
    };
    // Empty parentheses count the same as none. The hex escapes end before "s", which is no hex
    // digit, so each puts exactly one control character into the value.
    const Case cases[] = {
        {"root|ProbeBehaviour", true},
        {"root|Transform,ProbeBehaviour(mode=fast)", true},
        {"root|ProbeBehaviour()", true},
        {"root|ProbeBehaviour(speed=1)", false},
        {"root|ProbeBehaviour(mode=)", false},
        {"root|ProbeBehaviour(mode=a;;)", false},
        {"root|ProbeBehaviour(mode=fa\x7Fst)", false}, // DEL is a control character as the C0 ones are
        {"root|ProbeBehaviour(mode=fa\x1Fst)", false},
        {"root|ProbeBehaviour(mode=fast", false},
        {"root|UnknownBehaviour(mode=fast)", false},
    };
    for (const Case& c : cases)
    {
        std::string why;
        EXPECT_EQ(AssetBundleFormat::IsValidTemplate(c.line, &why), c.valid) << c.line << ": " << why;
    }

    SceneObject* object = SceneObject::Create("root");
    // The unknown name doesn't stop the components listed before it from being added.
    AddTemplateComponents(*object, "Transform,ProbeBehaviour(mode=fast),Unknown");
    ProbeBehaviour* probe = object->GetComponent<ProbeBehaviour>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->mode, "fast");
    SceneObject* bad = SceneObject::Create("bad");
    AddTemplateComponents(*bad, "ProbeBehaviour(speed=1)");
    EXPECT_EQ(bad->GetComponent<ProbeBehaviour>(), nullptr) << "unchecked settings add nothing";
    // One error in total for both calls, though the first list holds an unknown name and the
    // second a refused setting.
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 1u);
}

TEST_F(AssetBundleTest, AsyncCreationCompletesTheSetNumberOfFramesLater)
{
    // With a delay of 2 the request is still open after one step and completes in the second.
    // Until then it has no bundle to give, even though the bytes are valid.
    AssetBundle::SetCreateDelayFrames(2);
    auto request = AssetBundle::LoadFromMemoryAsync(AssetBundleFormat::Write(Sample()));
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->assetBundle());
    Step();
    EXPECT_FALSE(request->IsDone());
    Step();
    ASSERT_TRUE(request->IsDone());
    ASSERT_TRUE(request->assetBundle());
    EXPECT_EQ(request->assetBundle()->BundleId(), 42u);
}

TEST_F(AssetBundleTest, ForcedFailuresCompleteWithoutBundle)
{
    AssetBundle::ForceCreateFailures(1);
    const auto bytes = AssetBundleFormat::Write(Sample());
    auto failed = AssetBundle::LoadFromMemoryAsync(bytes);
    // The single forced failure is used up by the first request, so this one succeeds with the
    // very same bytes. The malformed request after it fails through its own content.
    auto good = AssetBundle::LoadFromMemoryAsync(bytes);
    auto malformed = AssetBundle::LoadFromMemoryAsync(Bytes("junk"));
    Step();
    // A request that failed is done as well; callers have to look at the bundle, not at IsDone, to
    // tell success from failure.
    ASSERT_TRUE(failed->IsDone() && good->IsDone() && malformed->IsDone());
    EXPECT_FALSE(failed->assetBundle());
    EXPECT_TRUE(good->assetBundle());
    EXPECT_FALSE(malformed->assetBundle());
}

} // namespace
} // namespace CorvaTest
