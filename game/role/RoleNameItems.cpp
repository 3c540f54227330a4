// The plate's items (head marks and chat bubbles), the countdown text and the layout that places every
// plate object relative to the role.

#include "game/role/RoleName.h"

#include "framework/gui/CanvasRef.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/model/CGameObject.h"
#include "framework/serialization/StringSplitUtility.h"
#include "game/role/FightState.h"
#include "game/role/IRoleRegistry.h"
#include "game/role/Role.h"
#include "game/role/RoleData.h"
#include "game/role/RoleModel.h"
#include "game/world/SceneDefine.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextGenerator.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"

#include <cstdio>

#include <algorithm>
#include <cmath>

namespace CorvaGame
{
namespace
{

using CorvaFramework::CGameObject;
using Platform::Engine::Text;

constexpr float kPi = 3.14159265358979f;
constexpr int kRoleLayer = 20;

// Pads to two digits and cuts nothing: 7 gives "07", 125 stays "125".
std::string TwoDigits(int64_t value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Relies on the declaration order of TopName: a value placed between Buff and Npc becomes a head
// item here and joins the stack in OnPosChanged.
bool IsHeadItem(TopName type)
{
    return type >= TopName::Buff && type <= TopName::Npc;
}

bool IsChat(TopName type)
{
    return type >= TopName::Chat1 && type <= TopName::Chat3;
}

// The layout asks this so that hidden items take up no room in a stack.
bool Shows(const std::shared_ptr<CGameObject>& object)
{
    return object != nullptr && object->Go() != nullptr && object->Go()->ActiveSelf();
}

// A bubble's text sits on a child, not on the bubble itself, because the bubble is larger than its
// text; null when the child or its text is missing.
Text* ChatText(const CGameObject& bubble)
{
    Platform::Engine::Transform* child = bubble.FindChild(RoleName::chatTextKey);
    return child != nullptr ? child->GetSceneObject().GetComponent<Text>() : nullptr;
}

} // namespace

// ---- terms ------------------------------------------------------------------------------------------

float RoleName::CAM_DIS() const
{
    const float tilt = static_cast<float>(Host() != nullptr && Host()->RoleType() == eRoleType::Actor
                                              ? SceneDefine::FIGHT_ORIROT_X
                                              : SceneDefine::ORIROT_X);
    // The horizontal distance over which a line tilted by this angle drops 10 units: at 45 degrees
    // it is 10, and a flatter tilt makes it longer. The tilt must not be 0.
    return 10.0f / std::tan(tilt * kPi / 180.0f);
}

float RoleName::CAM_SIZE() const
{
    return Host() != nullptr && Host()->RoleType() == eRoleType::Actor ? SceneDefine::FIGHT_CAMERA_SIZE
                                                                       : SceneDefine::CAMERA_SIZE;
}

float RoleName::PlateScale() const
{
    // Dividing by fontScale undoes the enlarged font that AddTop sets, so fontScale changes how
    // finely the text is drawn and not how large it appears.
    return 1.0f / CAM_DIS() / CAM_SIZE() / static_cast<float>(fontScale);
}

float RoleName::GetOffY(float offZ)
{
    const float t =
        static_cast<float>(FightState::IsFighting() ? SceneDefine::FIGHT_ORIROT_X : SceneDefine::ORIROT_X);
    // The tangent of 180 degrees less t is minus the tangent of t, so the result is the height
    // that goes with a shift of offZ along a line sloping down by t. At 45 degrees an offZ of -2
    // gives 2.
    return std::tan((1.0f - t / 180.0f) * kPi) * offZ;
}

RoleName::Vector3 RoleName::GetPositionByModel(Vector3 localPosition)
{
    return {localPosition.x, localPosition.y, localPosition.z / SceneDefine::SCALE_Z - HeightDistance};
}

std::string RoleName::GetTimeString(int64_t seconds)
{
    if (seconds <= 0)
    {
        return "00:00:00";
    }
    // 3725 seconds split into 1 hour, 2 minutes and 5 seconds, shown as "01:02:05"; from 100 hours
    // on the first part simply grows wider.
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds - hours * 3600) / 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
}

RoleName::ChatSize RoleName::ChatBubbleSize(float preferredWidth, float preferredHeight, int fontSize)
{
    ChatSize size;
    // The width is capped at ChatWidthFactor times the font size, and the bubble is 20 larger than
    // the text both ways. A text of 120 by 30 under the cap gets a bubble of 140 by 50.
    size.textWidth = std::min(preferredWidth, static_cast<float>(ChatWidthFactor * fontSize));
    size.textHeight = preferredHeight;
    size.bubble = {size.textWidth + 20.0f, size.textHeight + 20.0f};
    return size;
}

// Orders the slots from most to least opaque, with slots that have no bubble last, so the final
// slot is the best one to reuse. Alphas of 0.2, none and 0.9 come out as 0.9, 0.2, none; equal
// slots keep their order.
void RoleName::SortChatSlots(std::vector<TopName>& slots,
                             const std::function<std::optional<float>(TopName)>& alpha)
{
    std::stable_sort(slots.begin(), slots.end(),
                     [&alpha](TopName left, TopName right)
                     {
                         const std::optional<float> a = alpha(left);
                         const std::optional<float> b = alpha(right);
                         if (a.has_value() != b.has_value())
                         {
                             return a.has_value();
                         }
                         // Two slots without a bubble must compare as equal, and the comparison
                         // must be strict, or the sort's ordering rule is broken.
                         return a.has_value() && *a > *b;
                     });
}

std::shared_ptr<CGameObject> RoleName::TopObject(TopName type) const
{
    const auto found = topName.find(type);
    return found != topName.end() ? found->second : nullptr;
}

// No value means that the slot has no live bubble; a bubble without a canvas group counts as fully
// opaque.
std::optional<float> RoleName::ChatAlpha(TopName slot) const
{
    const auto bubble = TopObject(slot);
    if (bubble == nullptr || bubble->Go() == nullptr)
    {
        return std::nullopt;
    }
    const auto* group = bubble->Go()->GetComponent<Platform::Engine::CanvasGroup>();
    return group != nullptr ? group->Alpha() : 1.0f;
}

float RoleName::HalfHeight(const CGameObject& object)
{
    const auto* rect = object.Go()->GetRectTransform();
    const float height = rect != nullptr ? rect->SizeDelta().y : 0.0f;
    // Adds 12 of spacing, converts to world units and halves: a height of 28 at a scale of 0.01
    // gives 0.2. The object must be live, since it is used unchecked.
    return (height + 12.0f) * object.GetTransform()->LossyScale().y * 0.5f;
}

// ---- items ------------------------------------------------------------------------------------------

namespace
{

// A UI child named `name` with a text in the plates' font.
Text* AddTextChild(CGameObject& parent, const std::string& name, Platform::Engine::Vector2 size)
{
    auto child = CGameObject::Create(name, nullptr, true);
    child->SetTransformParent(parent.GetTransform());
    child->Go()->SetLayer(kRoleLayer);
    child->Go()->GetRectTransform()->SetSizeDelta(size);
    Text* text = child->AddComponent<Text>();
    RoleNamePlates::UseFont(*text);
    text->SetSupportRichText(true);
    text->SetAlignment(Platform::Engine::TextAnchor::MiddleCenter);
    // The text must not catch touches meant for what lies behind the plate.
    text->SetRaycastTarget(false);
    return text;
}

Text* ChildText(const CGameObject& parent, const std::string& path)
{
    Platform::Engine::Transform* child = parent.FindChild(path);
    return child != nullptr ? child->GetSceneObject().GetComponent<Text>() : nullptr;
}

} // namespace

// Builds one item, hidden, and enters it in topName. Call it only for a type that has no entry:
// emplace keeps an existing one, and the new object would not be recorded.
void RoleName::AddTop(TopName type)
{
    if (type == TopName::InFight)
    {
        // The in-fight block is not built by this plate yet.
        return;
    }
    const std::string nick = Host() != nullptr && Host()->Data() != nullptr ? Host()->Data()->NickName() : "";
    // SetTopImmediate later hands this object name to DoNameAlpha, so the nick and the type in it
    // help tell one plate's bubbles from another's.
    auto object = CGameObject::Create(
        nick + (type == TopName::Stall ? "_stall" : std::string("_") + TopNameText(type)), nullptr, true);
    object->Go()->SetLayer(kRoleLayer);
    Text* text = nullptr;
    if (type == TopName::CountDown)
    {
        object->Go()->GetRectTransform()->SetSizeDelta({172.0f, 55.0f});
        text = AddTextChild(*object, "CountDownText", {0.0f, 0.0f});
        auto fight = CGameObject::Create("FightSprite", nullptr, true);
        fight->SetTransformParent(object->GetTransform());
        fight->GetTransform()->SetLocalPosition({0.0f, 70.0f, 0.0f});
        if (m_RoleName != nullptr)
        {
            // Replaces the fixed height of 70 once a name object exists. The cast drops the
            // fraction: a local y of 10.8 gives 177, not 177.8.
            fight->GetTransform()->SetLocalPosition(
                {0.0f,
                 static_cast<float>(
                     static_cast<int32_t>(m_RoleName->GetTransform()->LocalPosition().y + 167.0f)),
                 0.0f});
        }
        Text* tip = AddTextChild(*fight, "TipText", {60.0f, 30.0f});
        tip->SetFontSize(24);
        tip->SetText("<color=#662F16FF>\xE5\x8D\xA0\xE9\xA2\x86</color>");
        // The key is made once per plate from a shared counter, so two plates' countdowns do not
        // replace each other. A count of 26 gives "CountDown_1a", and 17 characters hold the 16
        // hex digits of the largest count and the terminator.
        if (m_CountDownTimerKey.empty())
        {
            const uint64_t n = ++RoleNamePlates::Current().countDownKeys;
            char hex[17] = {};
            std::snprintf(hex, sizeof(hex), "%llx", static_cast<unsigned long long>(n));
            m_CountDownTimerKey = std::string("CountDown_") + hex;
        }
    }
    else if (type == TopName::Stall)
    {
        text = AddTextChild(*object, "stallNameText", {0.0f, 0.0f});
        text->SetSupportRichText(false);
        text->SetFontSize(24);
        text->SetText("\xE6\x9D\x82\xE8\xB4\xA7\xE9\x93\xBA");
    }
    else if (IsChat(type))
    {
        // ChatAlpha reads this group to find the faintest bubble, which is the one to reuse.
        object->AddComponent<Platform::Engine::CanvasGroup>()->SetBlocksRaycasts(false);
        auto child = CGameObject::Create(chatTextKey, nullptr, true);
        child->SetTransformParent(object->GetTransform());
        text = child->AddComponent<Text>();
        child->Go()->SetLayer(kRoleLayer);
    }
    else
    {
        text = object->AddComponent<Text>();
    }
    // Each branch above has set text, so it is used unchecked; a new branch must set it too.
    RoleNamePlates::UseFont(*text);
    text->SetSupportRichText(true);
    text->SetAlignment(Platform::Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    if (type != TopName::Stall)
    {
        text->SetFontSize(fontScale * 16);
    }
    RoleNamePlates& plates = RoleNamePlates::Current();
    const auto canvas = plates.m_TopCanvas.find(type);
    if (canvas != plates.m_TopCanvas.end() && canvas->second != nullptr &&
        canvas->second->Canvas() != nullptr)
    {
        object->SetParent(canvas->second->Canvas());
    }
    PlaceText(object);
    // Stays hidden until SetTopImmediate has a value to show.
    object->Go()->SetActive(false);
    // Has to come before the layout call, which finds items through topName.
    topName.emplace(type, object);
    OnPosChanged(ModelPosition(), ModelPosition());
}

// Sets an item's text and builds the item on its first non-empty value. An empty value hides an
// existing item but does not create one.
void RoleName::SetTopImmediate(TopName type, const std::string& value, const std::string& colorStr)
{
    if (IsDestroy())
    {
        return;
    }
    if (TopObject(type) == nullptr)
    {
        if (value.empty())
        {
            return;
        }
        AddTop(type);
    }
    // Looked up again because AddTop may have built nothing, as for InFight.
    const auto object = TopObject(type);
    if (object == nullptr || object->Go() == nullptr)
    {
        return;
    }
    object->Go()->SetActive(!value.empty());
    const Color color = colorStr.empty() ? Color{1.0f, 1.0f, 1.0f, 1.0f} : StringToColor(colorStr);
    // The same font size that AddTop gives these items, so the cap matches that of a chat bubble.
    const float widest = static_cast<float>(ChatWidthFactor * fontScale * 16);
    if (IsHeadItem(type))
    {
        Text* text = object->GetComponent<Text>();
        text->SetColor(color);
        text->SetText(value);
        if (auto* rect = object->Go()->GetRectTransform())
        {
            // Measured only now, since the preferred size depends on the text just set.
            rect->SetSizeDelta({std::min(widest, text->PreferredWidth()), text->PreferredHeight()});
        }
    }
    else if (IsChat(type))
    {
        Text* text = ChatText(*object);
        if (text == nullptr)
        {
            return;
        }
        text->SetColor(color);
        text->SetText(value);
        const ChatSize size =
            ChatBubbleSize(text->PreferredWidth(), text->PreferredHeight(), text->FontSize());
        if (auto* rect = text->GetSceneObject().GetRectTransform())
        {
            rect->SetSizeDelta({size.textWidth, size.textHeight});
        }
        if (auto* rect = object->Go()->GetRectTransform())
        {
            rect->SetSizeDelta(size.bubble);
        }
        RoleNameManager::Instance().DoNameAlpha(object->Go()->Name());
    }
    else if (type == TopName::Stall)
    {
        // Comes after the general activation above, so that a state of 0 can hide the sign again
        // although the value is not empty.
        SetStall(*object, value);
    }
    else if (type == TopName::CountDown)
    {
        SetCountDown(*object, value);
        // SetCountDown runs the layout itself.
        return;
    }
    // The layout stacks items by their height, so it has to follow the resizing.
    OnPosChanged(ModelPosition(), ModelPosition());
}

// The value is split at underscores: the state comes first and the name third, so "2_5_Shop" means
// state 2 with the name "Shop". State 0 hides the sign, 1 shows a fixed text and 2 shows the name;
// other states leave the label alone.
void RoleName::SetStall(const CGameObject& sign, const std::string& value)
{
    Text* label = ChildText(sign, "stallNameText");
    const auto parts = CorvaFramework::StringSplitUtility::Split(value, "_");
    if (label == nullptr || !parts.has_value() || parts->empty())
    {
        return;
    }
    int32_t state = 0;
    Platform::Runtime::TryParse((*parts)[0], state);
    const std::string name = parts->size() > 2 ? (*parts)[2] : std::string();
    if (state == 0)
    {
        sign.Go()->SetActive(false);
    }
    else if (state == 1)
    {
        sign.Go()->SetActive(true);
        label->SetText("\xE5\x87\x86\xE5\xA4\x87\xE6\x91\x86\xE6\x91\x8A");
    }
    else if (state == 2)
    {
        sign.Go()->SetActive(true);
        // An empty name keeps the label's former text, so the sign does not go blank.
        if (!name.empty())
        {
            // Rich text is on for this label, so tags inside a name would otherwise be read as
            // markup.
            label->SetText(EscapeRichText(name));
        }
    }
}

// The value holds a role id and the seconds left: "1001_90" starts at "00:01:30" for role 1001. If
// the seconds are missing or do not parse, the running countdown is left as it is.
void RoleName::SetCountDown(const CGameObject& sign, const std::string& value)
{
    Text* text = ChildText(sign, "CountDownText");
    if (text == nullptr || m_CountDownTimerKey.empty())
    {
        OnPosChanged(ModelPosition(), ModelPosition());
        return;
    }
    const auto parts = CorvaFramework::StringSplitUtility::Split(value, "_");
    uint64_t roleId = 0;
    int64_t seconds = 0;
    if (!parts.has_value() || parts->size() < 2 || !Platform::Runtime::TryParse((*parts)[1], seconds))
    {
        return;
    }
    Platform::Runtime::TryParse((*parts)[0], roleId);
    m_CountDownSeconds = seconds;
    // Shown before the timer is added, so the starting value does not wait for the first tick.
    ShowCountDownText();
    sign.Go()->GetRectTransform()->SetSizeDelta({172.0f, 55.0f});
    const bool own = roleId == IRoleRegistry::CurrentSelfID();
    if (Platform::Engine::Transform* fight = sign.FindChild("FightSprite"))
    {
        // The fight sprite with its tip is shown only on other roles' countdowns.
        fight->GetSceneObject().SetActive(!own);
    }
    const auto row = GameColorDataPool::Instance().Get(own ? MyselfCountDownColorId : CountDownColorId);
    // Plain red stands in when the colour row is missing.
    text->SetColor(row != nullptr ? row->ColorValue : Color{1.0f, 0.0f, 0.0f, 1.0f});
    if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer())
    {
        // The callback holds a bare pointer to this plate, so the timer under this key must be
        // removed before the plate goes away.
        timer->AddTimer(
            m_CountDownTimerKey, [this](const std::string& key) { OnCountDownTick(key); }, 1000,
            CorvaFramework::TimerEventType::Repeat);
    }
    OnPosChanged(ModelPosition(), ModelPosition());
}

void RoleName::ShowCountDownText()
{
    const auto sign = TopObject(TopName::CountDown);
    Text* text = sign != nullptr ? ChildText(*sign, "CountDownText") : nullptr;
    if (text == nullptr)
    {
        return;
    }
    text->SetText(GetTimeString(m_CountDownSeconds));
    if (auto* rect = text->GetSceneObject().GetRectTransform())
    {
        // Resized on each change, because the text's width varies with its digits.
        rect->SetSizeDelta({text->PreferredWidth(), text->PreferredHeight()});
    }
}

// Counts down by one and removes the repeating timer at zero, yet still redraws: from 2 the ticks
// show "00:00:01" and then "00:00:00", and the sign itself stays up.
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

// Three slots are reused in turn. Sorting puts an empty slot, or else the faintest bubble, at
// index 2, and the new text goes there; OnPosChanged relies on this and treats index 2 as the
// newest.
void RoleName::SetChatImmediate(const std::string& value)
{
    if (!isInit || posSortList.size() < 3)
    {
        return;
    }
    SortChatSlots(posSortList, [this](TopName slot) { return ChatAlpha(slot); });
    SetTopImmediate(posSortList[2], value, {});
}

// ---- layout -----------------------------------------------------------------------------------------

void RoleName::OnPosChanged(Vector3, Vector3 newPos)
{
    // The old position plays no part, so callers that only want a fresh layout pass the current
    // position twice.
    const Vector3 P = GetPositionByModel(newPos);
    if (m_RoleName != nullptr)
    {
        if (hasTitle && m_TitleName != nullptr)
        {
            // The title hangs half its height below the anchor and the name another half below the
            // title's centre. With a half height of 0.2 they sit 0.2 and 0.4 down, before titleOff
            // is added to the name.
            const float e = HalfHeight(*m_TitleName);
            const Vector3 title = P + shadowOff - Vector3{0.0f, e, 0.0f};
            m_TitleName->GetTransform()->SetPosition(title);
            m_RoleName->GetTransform()->SetPosition(title + titleOff - Vector3{0.0f, e, 0.0f});
        }
        else
        {
            m_RoleName->GetTransform()->SetPosition(P + shadowOff);
        }
        const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
        float factor = 0.0f;
        if (model != nullptr && Host()->RoleType() == eRoleType::Actor &&
            RoleNameManager::Instance().GetRoleNameOffByModel(model->ModelID(), factor))
        {
            Platform::Engine::Transform* transform = m_RoleName->GetTransform();
            // Adds to the position set just above, so repeated layouts do not pile the offset up.
            transform->SetPosition(transform->Position() + RoleNameManager::RoleNameOff * factor);
        }
    }
    float sum = 0.0f;
    for (int32_t i = static_cast<int32_t>(TopName::Buff); i <= static_cast<int32_t>(TopName::Npc); ++i)
    {
        const auto object = TopObject(static_cast<TopName>(i));
        if (Shows(object))
        {
            object->GetTransform()->SetPosition(P + shadowOff + teamOff +
                                                Vector3{0.0f, sum / SceneDefine::SCALE_Y, 0.0f});
            // Added after placing, so the first visible item sits at the base. Half heights of
            // 0.2, 0.3 and 0.1 put the items at 0, 0.2 and 0.5, each divided by SCALE_Y.
            sum += HalfHeight(*object);
        }
    }
    if (const auto stall = TopObject(TopName::Stall))
    {
        stall->GetTransform()->SetPosition(P + m_stallOffset);
    }
    if (const auto countDown = TopObject(TopName::CountDown))
    {
        countDown->GetTransform()->SetPosition(P + countDownOff);
    }
    if (posSortList.size() < 3)
    {
        return;
    }
    // Bubbles are shifted in depth by chatOff, and this is the height that keeps the shift on the
    // tilted line.
    const float offY = GetOffY(chatOff);
    float c = 0.0f;
    auto place = [&](const std::shared_ptr<CGameObject>& object)
    {
        object->GetTransform()->SetPosition(P + shadowOff + teamOff +
                                            Vector3{0.0f, offY + c / SceneDefine::SCALE_Y, chatOff});
    };
    if (const auto newest = TopObject(posSortList[2]); Shows(newest))
    {
        // The newest bubble sits lowest, raised by half its own height and, in a fight, by another
        // 0.4.
        c = HalfHeight(*newest) + (FightState::IsFighting() ? 0.4f : 0.0f);
        place(newest);
    }
    for (size_t i = 0; i < 2; ++i)
    {
        if (const auto older = TopObject(posSortList[i]); Shows(older))
        {
            // Older bubbles go above, the more opaque first. If all three have a half height of
            // 0.2, c runs 0.2, 0.6, 1.0 outside a fight; a hidden bubble adds nothing and leaves
            // no gap.
            c += HalfHeight(*older) * 2.0f;
            place(older);
        }
    }
}

} // namespace CorvaGame
