// Immediate-mode drawing: OnGUI once per drawing pass after LateUpdate, each pass starting white with
// its own command list; and the picture header reads of Texture2D.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace Platform::Engine;

// One list shared by all drawers, so it shows the order between them. It lives as long as the
// process, which is why the fixture's constructor clears it for each test.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class Drawer : public Behaviour
{
public:
    std::string name;
    Texture2D picture{4, 2, TextureFormat::RGBA32, false};

protected:
    void LateUpdate() override { Calls().push_back("late " + name); }
    void OnGUI() override
    {
        // The alpha is read before it is changed, so the entry shows the colour left by whoever
        // drew earlier in the pass: 1.000000 for the first drawer, 0.500000 for the next.
        Calls().push_back("gui " + name + " " + std::to_string(GUI::GetColor().a));
        GUI::SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
        // This call and the two below add one command each, so the first drawer owns indices 0 to
        // 2 of a pass: the texture, the texture part and the label.
        GUI::DrawTexture(Rect(0, 0, 10, 10), picture);
        GUI::DrawTextureWithTexCoords(Rect(1, 2, 3, 4), picture, Rect(0.25f, 0.5f, 0.5f, 0.5f), true);
        // A copy: the font size is changed for this label only and the shared skin keeps its own.
        GUIStyle style = GUI::Skin().label;
        style.fontSize = 24;
        GUI::Label(Rect(5, 6, 7, 8), "hello", style);
    }
};

class ImmediateGUITest : public CorvaTest::EngineTest
{
protected:
    ImmediateGUITest() { Calls().clear(); }
    Drawer& Add(const std::string& name)
    {
        auto* drawer = SceneObject::Create(name)->AddComponent<Drawer>();
        // Set after AddComponent returns, which is early enough because the name is used only by
        // LateUpdate and OnGUI in a later step.
        drawer->name = name;
        drawer->picture.SetName(name);
        return *drawer;
    }
};

TEST_F(ImmediateGUITest, EachPassCallsOnGUIInCreationOrderAfterLateUpdate)
{
    GUI::SetPassesPerFrame(2);
    Add("a");
    Drawer& b = Add("b");
    Step();
    // LateUpdate runs once per frame but OnGUI once per pass. The second pass starts at 1.000000
    // again, although the first one ended with an alpha of 0.5.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late a", "late b", "gui a 1.000000", "gui b 0.500000",
                                                 "gui a 1.000000", "gui b 0.500000"}));
    ASSERT_EQ(GUI::LastPass().size(), 6u); // the last pass only
    const GUIDrawCommand& part = GUI::LastPass()[1];
    EXPECT_EQ(part.kind, GUIDrawCommand::Kind::TexturePart);
    EXPECT_EQ(part.textureName, "a");
    EXPECT_FLOAT_EQ(part.texCoords.x, 0.25f);
    EXPECT_FLOAT_EQ(part.color.a, 0.5f);
    EXPECT_EQ(GUI::LastPass()[2].text, "hello");
    EXPECT_EQ(GUI::LastPass()[2].fontSize, 24);
    EXPECT_EQ(GUI::Skin().label.fontSize, 0); // the skin's own style is untouched
    EXPECT_EQ(GUI::PassCount(), 2);

    Calls().clear();
    b.SetEnabled(false);
    Step();
    // A disabled drawer gets neither LateUpdate nor OnGUI; the two entries of "a" come from the
    // two passes.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late a", "gui a 1.000000", "gui a 1.000000"}));
}

// Builds the first 33 bytes of a PNG file, with no picture data behind them. `type` must point to
// at least four characters, as exactly four are copied; another type than "IHDR" gives a file
// whose first chunk is not the header.
std::vector<uint8_t> Header(uint32_t width, uint32_t height, const char* type = "IHDR")
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    bytes.insert(bytes.end(), type, type + 4);
    for (uint32_t value : {width, height})
    {
        // PNG stores numbers with the highest byte first: 300 becomes 0, 0, 1, 44.
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

TEST_F(ImmediateGUITest, PicturesTakeTheirSizeFromTheImageHeader)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
        int width;
        int height;
    };
    std::vector<uint8_t> cut = Header(8, 8);
    // 20 bytes hold the signature, the chunk's length and type, and the width; the height is
    // missing.
    cut.resize(20);
    const std::vector<Case> cases = {
        {"a picture", Header(300, 120), true, 300, 120},
        {"cut short", cut, false, 1, 1},
        {"no header chunk first", Header(8, 8, "IDAT"), false, 1, 1},
        {"zero width", Header(0, 8), false, 1, 1},
        {"side beyond the engine's largest", Header(16385, 8), false, 1, 1},
        {"text", std::vector<uint8_t>(40, 'x'), false, 1, 1},
    };
    for (const Case& c : cases)
    {
        Texture2D texture(1, 1, TextureFormat::ARGB4444, false, true);
        // A refused picture must leave the 1 x 1 texture as it was. The text case is 40 bytes
        // long, more than a whole header, so it is refused for its content and not for its length.
        EXPECT_EQ(texture.LoadImage(c.bytes), c.loads) << c.name;
        EXPECT_EQ(texture.Width(), c.width) << c.name;
        EXPECT_EQ(texture.Height(), c.height) << c.name;
        // The pixel array has to follow the size even though the bytes hold no pixels: 300 x 120
        // gives 36000 entries.
        EXPECT_EQ(texture.GetPixels32().size(), static_cast<size_t>(c.width * c.height)) << c.name;
    }
}

} // namespace
