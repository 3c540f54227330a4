// The plate's items (head marks and chat bubbles), the countdown text and the layout that places every
// plate object relative to the role.

#include "game/role/core/RoleName.h"

#include "framework/gui/CanvasRef.h"
#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/model/CGameObject.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/utility/GUIDUtility.h"
#include "game/role/core/FightState.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasRaycaster.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextGenerator.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace CorvaGame
{
namespace
{

using CorvaFramework::CGameObject;
using Platform::Engine::Text;

constexpr float kPi = 3.14159265358979f;
constexpr int kRoleLayer = 20;

// Pads to two digits but never cuts, so 100 hours keep all three digits.
std::string TwoDigits(int64_t value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Relies on the declaration order of TopName: every value from Buff to Npc counts as a head item
// and is built as rich text. OnPosChanged stacks the same range.
bool IsHeadItem(TopName type)
{
    return type >= TopName::Buff && type <= TopName::Npc;
}

bool IsChat(TopName type)
{
    return type >= TopName::Chat1 && type <= TopName::Chat3;
}

} // namespace

// ---- terms ------------------------------------------------------------------------------------------

float RoleName::CAM_DIS() const
{
    // A plate without a host uses the ordinary scene tilt. The result is 10 divided by the tangent
    // of the tilt, so 45 degrees gives 10 and a flatter camera gives more.
    const float tilt = static_cast<float>(Host() != nullptr && Host()->RoleType() == eRoleType::Actor
                                              ? SceneDefine::FIGHT_ORIROT_X
                                              : SceneDefine::ORIROT_X);
    return 10.0f / std::tan(tilt * kPi / 180.0f);
}

float RoleName::CAM_SIZE() const
{
    return Host() != nullptr && Host()->RoleType() == eRoleType::Actor ? SceneDefine::FIGHT_CAMERA_SIZE
                                                                       : SceneDefine::CAMERA_SIZE;
}

// Dividing by fontScale undoes the enlargement of the texts, which are created at fontScale times
// their nominal size. With a distance of 10, a camera size of 2 and a fontScale of 2 the scale is
// 0.025.
float RoleName::PlateScale() const
{
    return 1.0f / CAM_DIS() / CAM_SIZE() / static_cast<float>(fontScale);
}

// The tangent of 180 degrees minus the tilt is the negative tangent of the tilt, so at 45 degrees
// a depth offset of 2 gives a height of -2. The tilt follows the running fight here, not the role
// type that CAM_DIS looks at.
float RoleName::GetOffY(float offZ)
{
    const float t =
        static_cast<float>(FightState::IsFighting() ? SceneDefine::FIGHT_ORIROT_X : SceneDefine::ORIROT_X);
    return std::tan((1.0f - t / 180.0f) * kPi) * offZ;
}

RoleName::Vector3 RoleName::GetPositionByModel(Vector3 localPosition)
{
    return {localPosition.x, localPosition.y, localPosition.z / SceneDefine::SCALE_Z - HeightDistance};
}

// 3725 seconds give 01:02:05. Zero and negative values both show as 00:00:00, so a countdown that
// has run out never shows a minus sign.
std::string RoleName::GetTimeString(int64_t seconds)
{
    if (seconds <= 0)
    {
        return "00:00:00";
    }
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds - hours * 3600) / 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
}

// The text is capped in width by ChatWidthFactor and in height by ChatMaxLines, both in terms of
// the font size, and the bubble adds 20 to each side length. A text of 50 by 18 within the caps
// gets a bubble of 70 by 38.
RoleName::ChatSize RoleName::ChatBubbleSize(float preferredWidth, float preferredHeight, int fontSize)
{
    ChatSize size;
    size.textWidth = std::min(preferredWidth, static_cast<float>(ChatWidthFactor * fontSize));
    size.textHeight =
        std::min(preferredHeight, static_cast<float>(ChatMaxLines * fontSize + ChatLinePadding));
    size.bubble = {size.textWidth + 20.0f, size.textHeight + 20.0f};
    return size;
}

// Slots that have a bubble come first, the more opaque ahead of the fainter, and slots without one
// come last. With alphas 0.2, 1.0 and 0.6 the order is 1.0, 0.6, 0.2, so the last place holds the
// slot best suited for reuse. Equal slots return 0 and keep their order in the stable sort.
int RoleName::sort(TopName left, TopName right) const
{
    const std::optional<float> a = ChatAlpha(left);
    const std::optional<float> b = ChatAlpha(right);
    if (a.has_value() != b.has_value())
    {
        return a.has_value() ? -1 : 1;
    }
    if (!a.has_value() || *a == *b)
    {
        return 0;
    }
    return *a > *b ? -1 : 1;
}

std::shared_ptr<CGameObject> RoleName::GetMainGo(const std::shared_ptr<CorvaFramework::UIElement>& element)
{
    return element != nullptr ? element->MainGo() : nullptr;
}

std::shared_ptr<CGameObject> RoleName::TopObject(TopName type) const
{
    const auto found = topName.find(type);
    return found != topName.end() ? found->second : nullptr;
}

// No bubble is a different answer from a bubble with alpha 0: sort puts the first behind the
// second.
std::optional<float> RoleName::ChatAlpha(TopName slot) const
{
    const auto bubble = TopElement(slot);
    if (bubble == nullptr)
    {
        return std::nullopt;
    }
    return bubble->GroupAlpha();
}

// Needs a live entry in both maps, but unlike PlacedObject does not ask whether the item is
// visible. The pointer is borrowed from topName and must not outlive the entry.
CGameObject* RoleName::ItemObject(TopName type) const
{
    const auto object = topName.find(type);
    if (object == topName.end() || object->second == nullptr)
    {
        return nullptr;
    }
    const auto element = topNameUI.find(type);
    return element != topNameUI.end() && element->second != nullptr ? object->second.get() : nullptr;
}

CGameObject* RoleName::PlacedObject(TopName type) const
{
    const auto object = topName.find(type);
    return object != topName.end() ? PlacedObject(type, object->second.get()) : nullptr;
}

CGameObject* RoleName::PlacedObject(TopName type, CGameObject* object) const
{
    // Raw lookups: this runs for every item of every plate whenever a role moves.
    if (object == nullptr || object->Go() == nullptr)
    {
        return nullptr;
    }
    const auto element = topNameUI.find(type);
    if (element == topNameUI.end() || element->second == nullptr)
    {
        return nullptr;
    }
    // An inactive object still counts as placed while its element is not yet initialised, as long
    // as the element is set visible; otherwise it would miss its first layout.
    const bool placed =
        (object->Go()->ActiveSelf() || !element->second->IsInitialize()) && element->second->Visible();
    return placed ? object : nullptr;
}

// Adds 12 units of padding, applies the world scale and halves the result: a height of 28 at a
// scale of 0.01 gives 0.2. Without a rect only the padding counts.
float RoleName::HalfHeight(const CGameObject& object)
{
    const auto* rect = object.Go()->GetRectTransform();
    const float height = rect != nullptr ? rect->SizeDelta().y : 0.0f;
    return (height + 12.0f) * object.GetTransform()->LossyScale().y * 0.5f;
}

// ---- items ------------------------------------------------------------------------------------------

namespace
{

using CorvaFramework::GUIButton;
using CorvaFramework::GUILabel;
using CorvaFramework::GUIRichText;
using CorvaFramework::GUISprite;
using CorvaFramework::UIAnchor;
using CorvaFramework::UIAroundPivot;
using CorvaFramework::UIElement;

// Stall sign sprites: preparing, then by sub-state ordinary, clicked before, special focus.
const std::array<const char*, 4> m_stallTypeBg = {"1800201223", "1800201220", "1800201222", "1800201221"};

// Gives null both when the child is missing and when it is of another type.
std::shared_ptr<GUIRichText> RichChild(const UIElement& parent, const std::string& key)
{
    return std::dynamic_pointer_cast<GUIRichText>(parent.FindChild(key, true));
}

void Centre(UIElement& element)
{
    element.Anchor(UIAnchor::Center);
    element.Pivot(UIAroundPivot::Center);
}

} // namespace

std::shared_ptr<UIElement> RoleName::TopElement(TopName type) const
{
    const auto found = topNameUI.find(type);
    return found != topNameUI.end() ? found->second : nullptr;
}

// Created without a parent, like the other items; AddTop moves it under the canvas of its type. An
// empty text is enough here, since SetHeadItem sizes the item with each value.
std::shared_ptr<UIElement> RoleName::MakeHeadItem(const std::string& key) const
{
    auto rich = GUIRichText::CreateRichText(key, "", 0, 0, nullptr, 0, 0, "system", false);
    rich->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
    rich->IsRaycastTarget(false);
    rich->FontSize(fontScale * 16);
    return rich;
}

std::shared_ptr<UIElement> RoleName::MakeChatBubble(const std::string& key) const
{
    auto bubble = GUISprite::CreateSprite(key, "1800201070", 0, 0, nullptr, false, 0, 0, false);
    // The bubble never takes a touch meant for the world below it.
    bubble->MainGo()->Go()->GetOrAddComponent<Platform::Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto tail = GUISprite::CreateSprite(chatSpKey, "1800201080", 0, 0, bubble, true, 0, 0, false);
    auto text = GUIRichText::CreateRichText(chatTextKey, "", 0, 0, bubble, 0, 0, "system", false);
    bubble->IsRaycastTarget(false);
    tail->Anchor(UIAnchor::Bottom);
    tail->Y(-2);
    text->FontSize(fontScale * 16);
    // Bubbles show what other players said.
    if (CorvaFramework::RichTextComponent* component = text->mRichText())
    {
        component->PlayerTextOnly(true);
    }
    Centre(*text);
    return bubble;
}

std::shared_ptr<UIElement> RoleName::MakeStallSign(const std::string& key) const
{
    PrepareStallCanvas();
    auto sign = GUIButton::CreateButton(key, m_stallTypeBg[1], 0, 0, nullptr,
                                        GUIButton::eTransition::ColorTint, "", 0, 0, true, false);
    sign->IsRaycastTarget(true);
    // The click handler captures the role id by value and not the plate, so it does not depend on
    // the plate's lifetime. The hook is looked up at the moment of the click, so one set after the
    // sign was made is still called.
    const uint64_t roleId = Host() != nullptr ? Host()->ID() : 0;
    sign->AddButtonOnClickEvent(
        [roleId]
        {
            if (const auto& click = RoleNameStallHooks::Current().OnStallClick)
            {
                click(roleId);
            }
        });
    auto label = GUILabel::CreateText("stallNameText", "\xE6\x9D\x82\xE8\xB4\xA7\xE9\x93\xBA", 0, 0, sign, 0,
                                      0, "system", false, false, true);
    Centre(*label);
    label->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
    label->FontSize(24);
    return sign;
}

// Runs when the sign is made and again with each stall value. The repeat matters for the camera:
// if the player's own role or its camera does not exist yet, the canvas stays without one and a
// later call fills it in. A camera already set is kept.
void RoleName::PrepareStallCanvas() const
{
    const auto& canvases = RoleNamePlates::Current().m_TopCanvas;
    const auto found = canvases.find(TopName::Stall);
    if (found == canvases.end() || found->second == nullptr || found->second->Canvas() == nullptr)
    {
        return;
    }
    const std::shared_ptr<CGameObject>& object = found->second->Canvas();
    object->AddComponent<Platform::Engine::CanvasRaycaster>();
    auto* canvas = object->GetComponent<Platform::Engine::Canvas>();
    if (canvas == nullptr)
    {
        return;
    }
    canvas->SetSortingOrder(2);
    if (canvas->WorldCamera() == nullptr)
    {
        Role* self = IRoleRegistry::Find(IRoleRegistry::CurrentSelfID());
        RoleCamera* camera = self != nullptr ? self->Camera() : nullptr;
        if (camera != nullptr && camera->RoleCam() != nullptr)
        {
            canvas->SetWorldCamera(camera->RoleCam());
        }
    }
}

// SetCountDown finds CountDownText and FightSprite by these keys. The text gets its font and
// alignment in AddTop, and its content, size and colour with each value.
std::shared_ptr<UIElement> RoleName::MakeCountDownSign(const std::string& key) const
{
    auto sign = GUISprite::CreateSprite(key, "1801201240", 130, 0, nullptr, false, 172, 55, false);
    Centre(*sign);
    GUIRichText::CreateRichText("CountDownText", "", 0, 0, sign, 0, 0, "system", false);
    auto fight = GUISprite::CreateSprite("FightSprite", "1801402080", 0, 70, sign, true, 0, 0, false);
    fight->IsRaycastTarget(false);
    auto tip = GUIRichText::CreateRichText("TipText", "<color=#662F16FF>\xE5\x8D\xA0\xE9\xA2\x86</color>", 0,
                                           0, fight, 60, 30, "system", false);
    tip->FontSize(24);
    tip->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
    tip->IsRaycastTarget(false);
    return sign;
}

// Builds the item for a type, attaches it to the shared canvas, records it in both maps and leaves
// it hidden; SetTopImmediate shows it once it has a value. A type out of range adds nothing, and
// neither does an in-fight block on a plate that is not a fight actor's.
void RoleName::AddTop(TopName type)
{
    if (type < TopName::Start || type >= TopName::Total)
    {
        return;
    }
    const std::string nick = Host() != nullptr && Host()->Data() != nullptr ? Host()->Data()->NickName() : "";
    const std::string key = nick + "_" + TopNameText(type);
    std::shared_ptr<UIElement> element = TopElement(type);
    if (IsHeadItem(type) || IsChat(type))
    {
        if (element == nullptr)
        {
            element = IsHeadItem(type) ? MakeHeadItem(key) : MakeChatBubble(key);
        }
    }
    else if (type == TopName::Stall)
    {
        element = MakeStallSign(nick + "_stall");
    }
    else if (type == TopName::CountDown)
    {
        if (element == nullptr)
        {
            element = MakeCountDownSign(key);
        }
        if (const auto fight = element->FindChild("FightSprite", true);
            fight != nullptr && m_RoleName != nullptr)
        {
            // The sprite is lifted by the name plate's local height plus 167, so it follows where
            // the name stood when the item was added.
            fight->Y(static_cast<int32_t>(m_RoleName->GetTransform()->LocalPosition().y + 167.0f));
        }
        if (const auto text = RichChild(*element, "CountDownText"))
        {
            text->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
            text->IsRaycastTarget(false);
            text->FontSize(fontScale * 16);
        }
        // The key is generated once and kept, so the plate has at most one countdown timer: adding
        // under the same key again is refused while it runs.
        if (m_CountDownTimerKey.empty())
        {
            m_CountDownTimerKey = "CountDown_" + CorvaFramework::GUIDUtility::Generate_String_16();
        }
    }
    else if (type == TopName::InFight)
    {
        if (!IsFightActor())
        {
            return;
        }
        element = GetInfightName(key);
        element->Visible(true);
        // A reused block may still show banners or digits from its last fight, so it is cleared
        // fully, critical mark included.
        ResetInfightBlock(*element, true);
    }
    if (element == nullptr)
    {
        return;
    }
    if (const std::shared_ptr<CGameObject> object = element->MainGo();
        object != nullptr && object->Go() != nullptr)
    {
        element->Layer(CorvaFramework::eLayer::Role);
        RoleNamePlates& plates = RoleNamePlates::Current();
        const auto canvas = plates.m_TopCanvas.find(type);
        if (canvas != plates.m_TopCanvas.end() && canvas->second != nullptr &&
            canvas->second->Canvas() != nullptr)
        {
            // Without a canvas for the type the item keeps the parent it has.
            object->SetParent(canvas->second->Canvas());
        }
        Centre(*element);
        PlaceText(object);
    }
    element->Anchor(UIAnchor::Center);
    element->Visible(false);
    element->Depth(100);
    topNameUI.emplace(type, element);
    topName.emplace(type, element->MainGo());
    OnPosChanged(ModelPosition(), ModelPosition());
}

void RoleName::RemoveTop(TopName type)
{
    const auto found = topNameUI.find(type);
    if (found == topNameUI.end())
    {
        return;
    }
    // This copy keeps the element alive after its map entry is erased, so it can still be pooled
    // or destroyed below.
    const std::shared_ptr<UIElement> element = found->second;
    topNameUI.erase(found);
    if (element != nullptr && type == TopName::InFight)
    {
        element->Visible(false);
        RemoveInfightName(element);
    }
    else if (element != nullptr)
    {
        element->Release();
        element->Destroy();
    }
}

// Creates the item on its first non-empty value and hides it on an empty one; an empty value for
// an item that does not exist creates nothing. Visibility is set before the type's own setter
// runs, so SetStall can still hide a sign whose value is not empty.
void RoleName::SetTopImmediate(TopName type, const std::string& value, const std::string& colorStr)
{
    if (IsDestroy())
    {
        return;
    }
    if (TopElement(type) == nullptr)
    {
        if (value.empty())
        {
            return;
        }
        AddTop(type);
    }
    // Looked up again because AddTop may have added nothing, as with an in-fight block for a role
    // that does not fight.
    const std::shared_ptr<UIElement> element = TopElement(type);
    if (element == nullptr)
    {
        return;
    }
    element->Visible(!value.empty());
    element->Color(StringToColor(colorStr));
    if (IsHeadItem(type))
    {
        SetHeadItem(*element, value);
    }
    else if (IsChat(type))
    {
        SetChatBubble(*element, value);
    }
    else if (type == TopName::InFight)
    {
        ResetInfightBlock(*element, false);
    }
    else if (type == TopName::Stall)
    {
        SetStall(*element, value);
    }
    else if (type == TopName::CountDown)
    {
        SetCountDown(*element, value);
        // SetCountDown does its own layout, so the one below is skipped.
        return;
    }
    OnPosChanged(ModelPosition(), ModelPosition());
}

void RoleName::SetHeadItem(UIElement& element, const std::string& value)
{
    auto* rich = dynamic_cast<GUIRichText*>(&element);
    if (rich == nullptr)
    {
        return;
    }
    // The item first gets the widest line allowed, so the preferred width is measured with
    // wrapping at that limit. It is narrowed only when the text needs less, and the height is read
    // last because it depends on the final width.
    const int32_t widest = ChatWidthFactor * rich->FontSize();
    rich->Width(widest);
    rich->Height(rich->FontSize() + 6);
    rich->TextString(value);
    if (rich->PreferredWidth() < widest)
    {
        rich->Width(rich->PreferredWidth());
    }
    rich->Height(rich->PreferredHeight());
}

void RoleName::SetChatBubble(UIElement& bubble, const std::string& value)
{
    const auto text = RichChild(bubble, chatTextKey);
    if (text == nullptr)
    {
        return;
    }
    const int32_t fontSize = text->FontSize();
    // Width and height are set to the limits before the text goes in, because the preferred sizes
    // read below depend on them. The final sizes for text and bubble then come from
    // ChatBubbleSize.
    text->Width(ChatWidthFactor * fontSize);
    text->Height(fontSize + ChatLinePadding);
    text->TextString(value);
    const ChatSize size = ChatBubbleSize(static_cast<float>(text->PreferredWidth()),
                                         static_cast<float>(text->PreferredHeight()), fontSize);
    text->Width(static_cast<int32_t>(size.textWidth));
    text->Height(static_cast<int32_t>(size.textHeight));
    bubble.Width(static_cast<int32_t>(size.bubble.x));
    bubble.Height(static_cast<int32_t>(size.bubble.y));
    text->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
    SetUrlColor(text);
    // Called with every new text, so a reused bubble goes through the alpha handling again.
    RoleNameManager::Instance().DoNameAlpha(bubble.GetGuid());
}

void RoleName::SetStall(UIElement& element, const std::string& value)
{
    PrepareStallCanvas();
    auto* sign = dynamic_cast<GUIButton*>(&element);
    const auto label = std::dynamic_pointer_cast<GUILabel>(element.FindChild("stallNameText", true));
    // The value holds state, sub-state and name, joined by underscores: "2_1_Tea" is state 2,
    // sub-state 1 and the name Tea. The last two may be missing; the sub-state is then 0 and the
    // name empty.
    const auto parts = CorvaFramework::StringSplitUtility::Split(value, "_");
    if (sign == nullptr || label == nullptr || !parts.has_value() || parts->empty())
    {
        return;
    }
    int32_t state = 0;
    int32_t subState = 0;
    Platform::Runtime::TryParse((*parts)[0], state);
    if (parts->size() > 1)
    {
        Platform::Runtime::TryParse((*parts)[1], subState);
    }
    const std::string name = parts->size() > 2 ? (*parts)[2] : std::string();
    if (state == 0)
    {
        sign->Visible(false);
        return;
    }
    if (state == 1)
    {
        sign->Visible(true);
        sign->SetButtonSpriteName(m_stallTypeBg[0]);
        label->TextString("\xE5\x87\x86\xE5\xA4\x87\xE6\x91\x86\xE6\x91\x8A");
        return;
    }
    // State 2 shows the sign with its name, and state 3 changes only the picture. Any other state
    // leaves the sign as it was.
    if (state != 2 && state != 3)
    {
        return;
    }
    if (state == 2)
    {
        sign->Visible(true);
        if (!name.empty())
        {
            // The name comes from a player, so its markup is escaped before it reaches the label.
            label->TextString(EscapeRichText(name));
        }
    }
    // Keeps the index within 1 to 3; entry 0 belongs to the preparing state.
    if (subState >= 0 && subState <= 2)
    {
        sign->SetButtonSpriteName(m_stallTypeBg[static_cast<size_t>(subState) + 1]);
    }
}

void RoleName::SetCountDown(UIElement& element, const std::string& value)
{
    auto* sign = dynamic_cast<GUISprite*>(&element);
    if (sign == nullptr)
    {
        return;
    }
    const auto text = RichChild(element, "CountDownText");
    const auto fight = element.FindChild("FightSprite", true);
    if (text == nullptr || m_CountDownTimerKey.empty())
    {
        OnPosChanged(ModelPosition(), ModelPosition());
        return;
    }
    // The value is a role id and seconds joined by an underscore: "1001_90" shows 00:01:30. When
    // the seconds are missing or unreadable, the previous countdown goes on unchanged.
    const auto parts = CorvaFramework::StringSplitUtility::Split(value, "_");
    uint64_t roleId = 0;
    int64_t seconds = 0;
    if (!parts.has_value() || parts->size() < 2 || !Platform::Runtime::TryParse((*parts)[1], seconds))
    {
        return;
    }
    Platform::Runtime::TryParse((*parts)[0], roleId);
    m_CountDownSeconds = seconds;
    ShowCountDownText();
    sign->Width(172);
    sign->Height(55);
    // The player's own countdown gets its own picture and colour and no FightSprite; other roles
    // show the sprite. If the colour row is missing, the text turns red.
    const bool own = roleId == IRoleRegistry::CurrentSelfID();
    if (fight != nullptr)
    {
        fight->Visible(!own);
    }
    sign->SpriteName(own ? "1801400080" : "1801400070");
    const auto row = GameColorDataPool::Instance().Get(own ? MyselfCountDownColorId : CountDownColorId);
    text->Color(row != nullptr ? row->ColorValue : Color{1.0f, 0.0f, 0.0f, 1.0f});
    // While the countdown runs this add is refused under the same key, but the ticks read the seconds
    // from the plate, so the running timer counts down the newest value: the sign shows what it was
    // last given, not the seconds of an earlier add.
    if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer())
    {
        // The tick captures the plate itself, so the timer has to be deleted under
        // m_CountDownTimerKey before the plate goes.
        timer->AddTimer(
            m_CountDownTimerKey, [this](const std::string& key) { OnCountDownTick(key); }, 1000,
            CorvaFramework::TimerEventType::Repeat);
    }
    OnPosChanged(ModelPosition(), ModelPosition());
}

void RoleName::ShowCountDownText()
{
    const auto sign = TopElement(TopName::CountDown);
    const auto text = sign != nullptr ? RichChild(*sign, "CountDownText") : nullptr;
    if (text == nullptr)
    {
        return;
    }
    text->TextString(GetTimeString(m_CountDownSeconds));
    text->Width(text->PreferredWidth());
    text->Height(text->PreferredHeight());
}

// At zero the timer removes itself, and the text is still written once more, so the sign ends on
// 00:00:00. It stays visible until a new value changes that.
void RoleName::OnCountDownTick(const std::string& key)
{
    --m_CountDownSeconds;
    if (m_CountDownSeconds <= 0)
    {
        if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer())
        {
            timer->DelTimer(key);
        }
    }
    ShowCountDownText();
}

void RoleName::SetChatImmediate(const std::string& value)
{
    if (!isInit || posSortList.size() < 3)
    {
        return;
    }
    // After sorting, the last place holds a slot without a bubble or, when all three have one, the
    // faintest, and the new text goes there. The list is not sorted again until the next chat, so
    // until then the last place is the newest bubble; OnPosChanged relies on this.
    std::stable_sort(posSortList.begin(), posSortList.end(),
                     [this](TopName left, TopName right) { return sort(left, right) < 0; });
    SetTopImmediate(posSortList[2], value, {});
}

// ---- layout -----------------------------------------------------------------------------------------

Platform::Engine::Transform* RoleName::NamePlateTransform()
{
    // The transform is cached because every move needs it, and the watch on the scene object tells
    // when the cached pointer has died. Needs m_RoleName to be set. A null transform is not
    // cached, so the next call tries again.
    if (m_NamePlace.transform != nullptr && m_NamePlace.life.Alive())
    {
        return m_NamePlace.transform;
    }
    Platform::Engine::Transform* transform = m_RoleName->GetTransform();
    m_NamePlace = {};
    if (transform != nullptr)
    {
        m_NamePlace = {EventReceiverWatch(*m_RoleName->Go()), transform};
    }
    return transform;
}

// Uses only the new position, which is why callers that just want a fresh layout pass the current
// position twice.
void RoleName::OnPosChanged(Vector3, Vector3 newPos)
{
    const Vector3 P = GetPositionByModel(newPos);
    PlateParentInverse& parents = RoleNamePlates::Current().parents;
    if (m_RoleName != nullptr)
    {
        if (hasTitle && m_TitleName != nullptr)
        {
            // With a title, the title goes half its height below the anchor and the name the same
            // distance below the title, shifted by titleOff. Without one, the name takes the
            // anchor itself.
            const float e = HalfHeight(*m_TitleName);
            const Vector3 title = P + shadowOff - Vector3{0.0f, e, 0.0f};
            parents.SetPosition(*m_TitleName->GetTransform(), title);
            parents.SetPosition(*NamePlateTransform(), title + titleOff - Vector3{0.0f, e, 0.0f});
        }
        else
        {
            parents.SetPosition(*NamePlateTransform(), P + shadowOff);
        }
        const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
        float factor = 0.0f;
        if (model != nullptr && Host()->RoleType() == eRoleType::Actor &&
            RoleNameManager::Instance().GetRoleNameOffByModel(model->ModelID(), factor))
        {
            Platform::Engine::Transform* transform = NamePlateTransform();
            // Adds the model's own offset to the position set just above, so it has to come after
            // both branches. It applies to fight actors whose model has an entry.
            parents.SetPosition(*transform, transform->Position() + RoleNameManager::RoleNameOff * factor);
        }
    }
    if (topName.empty())
    {
        // No item, so no block, sign, count-down or bubble either.
        return;
    }
    float sum = 0.0f;
    // The held items in type order, as a walk over every type from Buff to Npc would meet them.
    for (auto item = topName.lower_bound(TopName::Buff); item != topName.end() && item->first <= TopName::Npc;
         ++item)
    {
        if (CGameObject* object = PlacedObject(item->first, item->second.get()))
        {
            parents.SetPosition(*object->GetTransform(),
                                P + shadowOff + teamOff + Vector3{0.0f, sum / SceneDefine::SCALE_Y, 0.0f});
            // Each item sits above the sum of those before it, so the first has no extra height.
            // With three items of 0.2 each, the heights are 0, 0.2 and 0.4, divided by SCALE_Y.
            // Hidden items are skipped and leave no gap.
            sum += HalfHeight(*object);
        }
    }
    // The block is moved only while its object is active, whereas the stall and countdown signs
    // below are moved even when hidden.
    if (CGameObject* block = ItemObject(TopName::InFight);
        block != nullptr && block->Go() != nullptr && block->Go()->ActiveSelf())
    {
        parents.SetPosition(*block->GetTransform(), P + m_InFightOffset);
    }
    if (CGameObject* stall = ItemObject(TopName::Stall))
    {
        parents.SetPosition(*stall->GetTransform(), P + m_stallOffset);
    }
    if (CGameObject* countDown = ItemObject(TopName::CountDown))
    {
        parents.SetPosition(*countDown->GetTransform(), P + countDownOff);
    }
    if (posSortList.size() < 3)
    {
        return;
    }
    // Worked out only when a bubble is placed: most plates carry none.
    std::optional<float> offY;
    float c = 0.0f;
    // Captures c by reference, so each call uses the height reached at that moment; c must be
    // updated before place is called.
    auto place = [&](CGameObject& object)
    {
        if (!offY.has_value())
        {
            offY = GetOffY(chatOff);
        }
        parents.SetPosition(*object.GetTransform(),
                            P + shadowOff + teamOff +
                                Vector3{0.0f, *offY + c / SceneDefine::SCALE_Y, chatOff});
    };
    if (CGameObject* newest = PlacedObject(posSortList[2]))
    {
        // The newest bubble starts the stack at half its height, raised by 0.4 during a fight.
        c = HalfHeight(*newest) + (FightState::IsFighting() ? 0.4f : 0.0f);
        place(*newest);
    }
    // The sort left these two with the more opaque first, so that one comes directly above the
    // newest. Each adds twice its own half height: with halves of 0.3 for the newest and 0.2 for
    // the next, outside a fight, they sit at 0.3 and 0.7 before SCALE_Y.
    for (size_t i = 0; i < 2; ++i)
    {
        if (CGameObject* older = PlacedObject(posSortList[i]))
        {
            c += HalfHeight(*older) * 2.0f;
            place(*older);
        }
    }
}

} // namespace CorvaGame
