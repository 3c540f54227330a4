#pragma once
// The name plate fixture: plates over real models and the real name font bundle, the GUI elements'
// fonts answering at once, and helpers that build a plate and read its texts.

#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/UIElement.h"
#include "game/role/core/RoleName.h"
#include "platform/engine/Text.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "tables/presentation.h"
#include "tables/world.h"
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/game/role/RoleNameFontSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RoleModelTesting
{

using CorvaFramework::GUIRichText;
using CorvaFramework::UIElement;
using CorvaGame::RoleName;
using CorvaGame::TopName;
using Platform::Engine::Color;
using Platform::Engine::Color32;
using Platform::Engine::Text;

class RoleNameTest : public RoleNameFontFixture
{
protected:
    void SetUp() override
    {
        RoleNameFontFixture::SetUp();
        // The GUI elements' fonts answer at once, as a loaded font does; the name text loads its own.
        CorvaFramework::SetTextElementServices(&fonts);
    }

    void TearDown() override
    {
        titleDataPool::Instance().Clear();
        GameColorDataPool::Instance().Clear();
        RoleNameFontFixture::TearDown();
        CorvaFramework::SetTextElementServices(nullptr);
        CorvaTest::ClearFontRows();
    }

    static std::shared_ptr<GUIRichText> Rich(const std::shared_ptr<UIElement>& element)
    {
        return std::dynamic_pointer_cast<GUIRichText>(element);
    }

    // A chat bubble's text.
    static std::string ChatText(const RoleName& plate, TopName slot)
    {
        const auto bubble = plate.TopElement(slot);
        const auto text = bubble != nullptr ? Rich(bubble->FindChild(RoleName::chatTextKey, true)) : nullptr;
        return text != nullptr ? text->TextString() : "<none>";
    }

    CorvaTest::InstantFonts fonts;

    // A role with a loaded model whose plate has applied everything it queued.
    Role* Built(eRoleType type, uint64_t guid, const std::string& nick)
    {
        Role* role = Add(type, guid);
        role->Data()->SetNickName(nick);
        role->Model()->SetModel(1);
        EXPECT_TRUE(FrameUntil([&] { return role->Model()->ModelCompleted(); }));
        EXPECT_TRUE(FrameUntil([&] { return role->Name()->IsInit() && role->Name()->QueuedCount() == 0; }));
        return role;
    }

    static size_t Queued(const std::vector<Role*>& plates)
    {
        size_t n = 0;
        for (Role* role : plates)
        {
            n += role->Name()->QueuedCount();
        }
        return n;
    }

    static Text* TextOf(const std::shared_ptr<CorvaFramework::CGameObject>& object)
    {
        return object != nullptr ? object->GetComponent<Text>() : nullptr;
    }

    static Color32 Rgb(Color c) { return Color32(c); }
};

} // namespace RoleModelTesting
