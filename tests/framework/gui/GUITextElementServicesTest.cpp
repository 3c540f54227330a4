// What a text element receives for a loaded instance, and the installed services' refusal of a key that
// is not a resource key.
#include "framework/gui/GUITextElementServices.h"

#include "framework/gui/UIElement.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Font.h"
#include "platform/engine/Sprite.h"
#include "tables/presentation.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::AssetKind;
using Platform::Engine::BundleAsset;

class GUITextElementServicesTest : public UIElementTest
{
protected:
    void SetUp() override
    {
        // 7001 has a usable size and 7002 a row with zero width. 7003, used below, gets no row at
        // all, so a useless row and an absent one are both covered.
        for (const auto& [key, w, h] : {std::tuple{7001, 64, 32}, std::tuple{7002, 0, 32}})
        {
            auto row = std::make_shared<GUIAtlas>();
            row->Key = key;
            row->W = w;
            row->H = h;
            GUIAtlasDataPool::Instance().Add(key, row);
        }
    }
    void TearDown() override { GUIAtlasDataPool::Instance().Clear(); }

    // The instance always has the same name, because a font is expected to take its name from the
    // asset. The payload is copied, so a case's bytes stay as they are.
    static std::shared_ptr<BundleAsset> Asset(AssetKind kind, const std::vector<std::uint8_t>& payload)
    {
        return std::make_shared<BundleAsset>("faces", kind,
                                             std::make_shared<const std::vector<std::uint8_t>>(payload));
    }
};

// The kind decides first: a font ignores the payload and a text gives nothing. For a picture the
// payload comes before the atlas row: a 3 by 5 image stays 3 by 5 although 7001 says 64 by 32.
// Bytes that are no image fall back to a blank page of the row's size, but a broken PNG gets no
// such page.
TEST_F(GUITextElementServicesTest, AnInstanceArrivesAsTheFontOrPictureItCarries)
{
    const std::vector<std::uint8_t> opaque{'p', 'i', 'x'};
    const struct
    {
        const char* what;
        std::string key;
        AssetKind kind;
        std::vector<std::uint8_t> payload;
        bool font;
        int w, h; // of the picture; 0 for none
        // Whether the missing size is logged. Having no picture is not enough: the broken image
        // and the text kind stay silent.
        bool logged;
    } cases[] = {
        {"a font of the asset's name", "9001", AssetKind::Font, opaque, true, 0, 0, false},
        {"a blank page of the atlas size", "7001", AssetKind::Sprite, opaque, false, 64, 32, false},
        {"the decoded image", "7001", AssetKind::Texture, PngFile(3, 5, {0, 0, 0, 255}), false, 3, 5, false},
        {"a broken image shows nothing",
         "7001",
         AssetKind::Sprite,
         {0x89, 'P', 'N', 'G', 1},
         false,
         0,
         0,
         false},
        {"an atlas of zero size has no page", "7002", AssetKind::Sprite, opaque, false, 0, 0, true},
        {"a key without an atlas row", "7003", AssetKind::Sprite, opaque, false, 0, 0, true},
        {"another kind carries nothing", "7001", AssetKind::Text, opaque, false, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        // Without this the error of the 7003 case would still be in the log when the last case
        // expects none.
        logs.Clear();
        const auto instance = Asset(c.kind, c.payload);
        const TextElementResource resource = TextElementResourceOf(c.key, instance);
        EXPECT_EQ(resource.asset, instance) << c.what;
        EXPECT_EQ(resource.instanceId, instance->GetInstanceID()) << c.what;
        EXPECT_EQ(resource.font != nullptr, c.font) << c.what;
        // EXPECT does not end the test, so a font that failed to arrive must not be dereferenced
        // here.
        if (resource.font)
        {
            EXPECT_EQ(resource.font->Name(), "faces");
        }
        EXPECT_EQ(resource.sprite != nullptr, c.w > 0) << c.what;
        if (resource.sprite)
        {
            EXPECT_EQ(resource.sprite->Texture()->Width(), c.w) << c.what;
            EXPECT_EQ(resource.sprite->Texture()->Height(), c.h) << c.what;
            EXPECT_EQ(resource.sprite->GetRect().width, static_cast<float>(c.w)) << c.what;
        }
        EXPECT_EQ(logs.Contains("has neither pixels nor an atlas size"), c.logged) << c.what;
    }
    EXPECT_EQ(TextElementResourceOf("7001", nullptr).asset, nullptr);
}

TEST_F(GUITextElementServicesTest, TheInstalledServicesRefuseANameThatIsNoResourceKey)
{
    // The installed services are global; the null set at the end keeps them from reaching later
    // tests.
    InstallTextElementServices();
    ITextElementServices* services = TextElementServices();
    ASSERT_NE(services, nullptr);
    const auto element = Make<SceneElement>("label");
    // "system" is not a number and so no key. It has to end in a log line, not in an exception
    // from the conversion.
    EXPECT_NO_THROW(services->LoadResoure(*element, "system"));
    EXPECT_TRUE(logs.Contains("text element resource name error system"));
    // A resource that came from no load is nobody's to give back.
    EXPECT_NO_THROW(services->UnLoadResource(*element, TextElementResource{}));
    SetTextElementServices(nullptr);
}

} // namespace
} // namespace CorvaTest
