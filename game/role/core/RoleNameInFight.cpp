// The in-fight block of a fight actor's plate: its tree of GUI elements, the spare blocks that cleared
// plates leave for the next fight, and the reset that hides what a block still shows from its last fight.

#include "game/role/core/RoleName.h"

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUISpriteFrame.h"

#include <string>

namespace CorvaGame
{
namespace
{

using CorvaFramework::GUILabel;
using CorvaFramework::GUISprite;
using CorvaFramework::UIElement;

void Centre(UIElement& element)
{
    element.Anchor(CorvaFramework::UIAnchor::Center);
    element.Pivot(CorvaFramework::UIAroundPivot::Center);
}

std::shared_ptr<GUILabel> Label(const std::string& key, const std::shared_ptr<UIElement>& parent, int32_t y)
{
    auto label = GUILabel::CreateText(key, "", 0, y, parent, 0, 0, "system", false, false, false);
    Centre(*label);
    return label;
}

// Leaving both sizes at 0 switches on the flag passed before them; giving either one switches it
// off.
std::shared_ptr<GUISprite> Sprite(const std::string& key, const std::string& sprite,
                                  const std::shared_ptr<UIElement>& parent, int32_t y, int32_t w = 0,
                                  int32_t h = 0)
{
    auto element = GUISprite::CreateSprite(key, sprite, 0, y, parent, w == 0 && h == 0, w, h, false);
    Centre(*element);
    return element;
}

// A block without this child is left as it is.
void Hide(const UIElement& block, const char* key)
{
    if (const auto child = block.FindChild(key, true))
    {
        child->Visible(false);
    }
}

// A failed act or a miss shows this long; the other tips stay until replaced.
constexpr float TipsSeconds = 0.8f;

constexpr const char* kDigitGroups[] = {"damageTextParent", "cureTextParent", "magicTextParent"};

} // namespace

// The keys given here are what InfightChild, ResetInfightBlock and the kFlyKinds table look up, so
// a rename must be made in all of them. The block is built without a parent; AddTop attaches it to
// the canvas of its type.
std::shared_ptr<UIElement> RoleName::MakeInfightBlock(const std::string& key) const
{
    auto root = GUILabel::CreateText(key, "", 0, 0, nullptr, 0, 0, "system", false, false, true);
    Centre(*root);
    auto blood = Sprite("bloodBg", "1800307010", root, 50);
    Sprite("inPrepare", "1800304010", root, 20)->Visible(false);
    auto slider = Sprite("bloodSlider", "1800307011", blood, 0);
    slider->ImageType(CorvaFramework::SpriteType::Filled);
    slider->ImageFillMethod(CorvaFramework::SpriteFillMethod::Horizontal_Left);
    slider->ImageFillAmount(1.0f);
    auto skillBg = Sprite("skillNameBg", "1800307070", root, 20, 284, 128);
    skillBg->Visible(false);
    auto skill = Label("skillName", skillBg, 0);
    skill->FontSize(fontScale * 16);
    skill->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
    skill->Color({1.0f, 1.0f, 1.0f, 1.0f});
    Sprite("criticalSp", "1800300120", root, 10)->Visible(false);
    for (const char* name : kDigitGroups)
    {
        auto group = Label(name, root, -8);
        const float scale = m_FlyTextSettings.numSizeScale;
        group->Scale({scale, scale, scale});
        // Four places are built for each group in advance. StartFlyText fetches them by child
        // index, so nothing else may be added to a group ahead of them.
        for (int i = 0; i < 4; ++i)
        {
            auto digit = CorvaFramework::GUISpriteFrame::CreateSpriteFrame(
                "Flytext" + std::to_string(i), "190051", 0, 0, group, false, 0, 0);
            Centre(*digit);
            digit->Visible(false);
        }
    }
    // The offset is turned into block units at 100 to one: an offset height of 1.95 puts the
    // banner at about 200.
    auto command = Sprite("commandSprite", "1801200020", root,
                          static_cast<int32_t>((m_InFightOffset.y + 0.05f) * 100.0f), 175, 65);
    command->Visible(false);
    auto text = Label("commandText", command, 0);
    text->IsRaycastTarget(false);
    text->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
    text->IsOutLine(true);
    text->OutLine_Color({136.0f / 255.0f, 66.0f / 255.0f, 4.0f / 255.0f, 1.0f});
    text->OutLine_Distance(2.0f);
    text->FontSize(fontScale * 20);
    text->Color({240.0f / 255.0f, 230.0f / 255.0f, 220.0f / 255.0f, 1.0f});
    return root;
}

std::shared_ptr<UIElement> RoleName::GetInfightName(const std::string& key) const
{
    // The spares are shared by all plates, which is why a const method can take from them. A
    // reused block keeps the key it was built with, and may still show its last fight until AddTop
    // resets it.
    auto& spares = RoleNamePlates::Current().InfightNamePool2;
    if (!spares.empty())
    {
        std::shared_ptr<UIElement> block = std::move(spares.back());
        spares.pop_back();
        return block;
    }
    return MakeInfightBlock(key);
}

void RoleNamePlates::ReleaseSpares()
{
    // The list is moved out before anything is destroyed, so the shared pool is already empty
    // while the blocks are being released.
    auto spares = std::move(Current().InfightNamePool2);
    Current().InfightNamePool2.clear();
    for (const std::shared_ptr<UIElement>& block : spares)
    {
        block->Release();
        block->Destroy();
    }
}

// Takes over a block its plate no longer uses. Up to MaxFightName blocks are kept as they are,
// without a release; beyond that the block is destroyed. RemoveTop hides the block first, so a
// spare does not stay on screen.
void RoleName::RemoveInfightName(const std::shared_ptr<UIElement>& block)
{
    if (block == nullptr)
    {
        return;
    }
    auto& spares = RoleNamePlates::Current().InfightNamePool2;
    if (spares.size() < RoleNamePlates::MaxFightName)
    {
        spares.push_back(block);
        return;
    }
    block->Release();
    block->Destroy();
}

// AddTop passes true for critical to clear everything a reused block may carry, while
// SetTopImmediate passes false and leaves a critical mark to its own timed hide. The banner height
// is set again because a spare may come from a plate with another offset.
void RoleName::ResetInfightBlock(UIElement& block, bool critical) const
{
    if (const auto command = block.FindChild("commandSprite", true))
    {
        command->Y(static_cast<int32_t>((m_InFightOffset.y + 0.05f) * 100.0f));
        if (const auto text = std::dynamic_pointer_cast<GUILabel>(command->FindChild("commandText", true)))
        {
            text->TextString("");
        }
        command->Visible(false);
    }
    Hide(block, "inPrepare");
    Hide(block, "skillNameBg");
    for (const char* name : kDigitGroups)
    {
        Hide(block, name);
    }
    if (critical)
    {
        Hide(block, "criticalSp");
    }
}

// Gives null before the plate is initialised, when it has no in-fight block, or when the key is
// unknown, so the callers need a single null test. The search reaches nested children: bloodSlider
// lies inside bloodBg.
std::shared_ptr<UIElement> RoleName::InfightChild(const char* key) const
{
    const auto block = isInit ? TopElement(TopName::InFight) : nullptr;
    return block != nullptr ? block->FindChild(key, true) : nullptr;
}

void RoleName::SetBloodVisibleImmediate(bool canSee)
{
    if (const auto blood = InfightChild("bloodBg"))
    {
        blood->Visible(canSee);
    }
}

void RoleName::ShowHpImmediate(int32_t currentHp, int32_t MaxHp)
{
    // The cast of a null child gives null as well. The values become float before the division, so
    // 50 of 200 fills 0.25 of the bar where whole numbers would give 0.
    const auto slider = std::dynamic_pointer_cast<GUISprite>(InfightChild("bloodSlider"));
    if (slider == nullptr)
    {
        return;
    }
    // No maximum shows an empty bar rather than an undefined one.
    slider->ImageFillAmount(MaxHp != 0 ? static_cast<float>(currentHp) / static_cast<float>(MaxHp) : 0.0f);
}

void RoleName::ShowTipsInfoImmediate(eTipsType type, bool openState)
{
    (void)openState;
    const auto tip = std::dynamic_pointer_cast<GUISprite>(InfightChild("inPrepare"));
    if (tip == nullptr)
    {
        return;
    }
    // A tip replaces the one before it, and with it that tip's pending hide.
    StopRoutine(m_TipsHide);
    // Finish takes the tip down at once. All tips share the one inPrepare sprite, so changing its
    // picture is what replaces the tip before.
    if (type == eTipsType::Finish)
    {
        tip->Visible(false);
        return;
    }
    switch (type)
    {
    case eTipsType::MISS:
        tip->SpriteName("1800304020");
        break;
    case eTipsType::IN_PREPARE:
        tip->SpriteName("1800304010");
        break;
    case eTipsType::OffLine:
        tip->SpriteName("1800304030");
        break;
    // ACT_FAILED ends up here, together with every type not named above.
    default:
        tip->SpriteName("1800307040");
        break;
    }
    tip->Visible(true);
    if (type == eTipsType::ACT_FAILED || type == eTipsType::MISS)
    {
        HideLater(tip, m_TipsHide, TipsSeconds);
    }
}

// Only stores the offset, with 0.1 added to the height. The block moves at the next OnPosChanged,
// and the command banner at the next ResetInfightBlock.
void RoleName::SetTopUIHeightInFight(float height, float x, float z)
{
    m_InFightOffset = {x, height + 0.1f, z};
}

} // namespace CorvaGame
