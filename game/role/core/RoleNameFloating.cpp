// What a fight actor's in-fight block shows for moments: the command and skill-name banners, the floating
// digits of damage, cure and magic with the critical mark, and the head buff icon. Numbers that arrive
// together are spread out a second apart and stack in two rows; each digit group hides again after the
// plate's continueTime.

#include "game/role/core/RoleName.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUISpriteFrame.h"
#include "framework/log/CDebug.h"
#include "framework/richtext/RichText.h"
#include "framework/text/Utf16.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

#include <string>
#include <utility>

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::UIElement;

constexpr float SkillNameSeconds = 1.2f;
constexpr int32_t DefaultBuffShowAlone = 100;

// Ties an incoming type to the digit style that goes into the sprite frame id and to the block
// child that holds the digits. Every style in the table needs a case in FlyTextCounter, because
// FlyTextImmediate and FlyTextCount use the counter it returns directly.
struct FlyKind
{
    eFlyText type;
    int32_t style;
    const char* group;
};

// The kinds a plate shows; the others are left out.
constexpr FlyKind kFlyKinds[] = {
    {eFlyText::DEMAGE, 3, "damageTextParent"},    {eFlyText::DEMAGE_CR, 1, "damageTextParent"},
    {eFlyText::ADD_HP_NUM, 2, "cureTextParent"},  {eFlyText::ADD_HP_NUM_CR, 5, "cureTextParent"},
    {eFlyText::ADD_MP_NUM, 4, "magicTextParent"}, {eFlyText::DEMAGE_MP, 4, "magicTextParent"},
};

const FlyKind* KindOf(eFlyText type)
{
    for (const FlyKind& kind : kFlyKinds)
    {
        if (kind.type == type)
        {
            return &kind;
        }
    }
    return nullptr;
}

// A critical style shows with the digits of its plain style.
int32_t PlainStyle(int32_t style)
{
    // Style 5 becomes 2 and style 1 becomes 3; the rest stay as they are. Hide routines are stored
    // under the plain style, so a critical number and a plain one of the same group replace each
    // other's pending hide.
    return style == 5 ? 2 : style == 1 ? 3 : style;
}

int32_t RowY(int32_t row)
{
    // Row 1 gives 0 and row 2 gives -60. FlyTextImmediate hands out only these two rows.
    return 60 - 60 * row;
}

// Texts from fight commands and other players keep the bound that player texts have in rich text.
std::string Bounded(const std::string& text)
{
    // Length and cut both go through Utf16 instead of the byte size of the string, so multi-byte
    // text is neither measured nor split by bytes.
    if (CorvaFramework::Utf16::Length(text) <= CorvaFramework::RichText::MaxPlayerTextLength)
    {
        return text;
    }
    return CorvaFramework::Utf16::Substring(text, 0, CorvaFramework::RichText::MaxPlayerTextLength);
}

CorvaFramework::CoroutineUtility* RoutineHost()
{
    return CorvaFramework::CoroutineUtility::Instance();
}

// The callable runs before Start returns, so lambdas may capture locals by reference: the
// coroutine they create takes its arguments by value into its own frame. Without a host the
// callable is not run at all and the caller gets an empty handle.
template <class Make> Platform::RoutineHandle Start(Make&& make)
{
    CorvaFramework::CoroutineUtility* host = RoutineHost();
    return host != nullptr ? host->StartRoutine(std::forward<Make>(make)()) : Platform::RoutineHandle{};
}

} // namespace

// ---- deferred setters ---------------------------------------------------------------------------------

void RoleName::ShowCommand(const std::string& command)
{
    auto record = NewRecord(RoleNameDataType::Command);
    record->value = command;
    CacheData(std::move(record));
}

void RoleName::ShowSkillName(const std::string& skillName)
{
    auto record = NewRecord(RoleNameDataType::SkillName);
    record->value = skillName;
    CacheData(std::move(record));
}

void RoleName::FlyText(const std::string& value, eFlyText type)
{
    // The value stays text in the record; FlyTextImmediate parses it and drops what it cannot
    // show.
    auto record = NewRecord(RoleNameDataType::FlyText);
    record->value = value;
    record->eFlyTextType = type;
    CacheData(std::move(record));
}

// Plain and critical numbers of a group share one counter, and it covers numbers that still wait
// as well as those on show. A type the plate does not show counts as 0.
int32_t RoleName::FlyTextCount(eFlyText type) const
{
    const FlyKind* kind = KindOf(type);
    if (kind == nullptr)
    {
        return 0;
    }
    return this->*FlyTextCounter(kind->style);
}

// Routines hold this token weakly and test it before they touch the plate, since a suspended
// member coroutine does not keep its object alive. Once StopFlyTextRoutines drops the token, the
// next call makes a new one, so routines with the old token stay ended.
std::weak_ptr<bool> RoleName::RoutineLife()
{
    if (!m_FlyTextLife)
    {
        m_FlyTextLife = std::make_shared<bool>(true);
    }
    return m_FlyTextLife;
}

// The handle is cleared even when the routine has already ended or the host is gone, so callers
// can reuse it straight away.
void RoleName::StopRoutine(Platform::RoutineHandle& handle)
{
    if (handle.IsRunning())
    {
        if (CorvaFramework::CoroutineUtility* host = RoutineHost())
        {
            host->StopRoutine(handle);
        }
    }
    handle.Reset();
}

// ---- banners and the head buff icon --------------------------------------------------------------------

void RoleName::ShowCommandImmediate(const std::string& command)
{
    const auto banner = InfightChild("commandSprite");
    if (banner == nullptr)
    {
        return;
    }
    if (const auto text =
            std::dynamic_pointer_cast<CorvaFramework::GUILabel>(banner->FindChild("commandText", true)))
    {
        text->TextString(Bounded(command));
    }
    // An empty command is the way to take the banner down; unlike the skill name, it has no timed
    // hide.
    banner->Visible(!command.empty());
}

void RoleName::ShowSkillNameImmediate(const std::string& skillName)
{
    const auto banner = InfightChild("skillNameBg");
    if (banner == nullptr)
    {
        return;
    }
    if (const auto text =
            std::dynamic_pointer_cast<CorvaFramework::GUILabel>(banner->FindChild("skillName", true)))
    {
        text->TextString(Bounded(skillName));
    }
    banner->Visible(true);
    HideLater(banner, m_SkillNameHide, SkillNameSeconds);
}

void RoleName::HideLater(const std::shared_ptr<UIElement>& element, Platform::RoutineHandle& handle,
                         float seconds)
{
    // A newer banner or tip keeps its full time: the hide of the one it replaces goes.
    StopRoutine(handle);
    // The element is held weakly during the wait, so a pending hide does not keep a removed banner
    // alive.
    std::weak_ptr<bool> life = RoutineLife();
    std::weak_ptr<UIElement> target = element;
    handle = Start([&] { return DelayToSetVisiable(life, target, false, seconds); });
}

void RoleName::ShowBuffFlagImmediate(uint16_t BuffID)
{
    if (!isInit)
    {
        return;
    }
    std::string text;
    // Id 0 or an unknown buff leaves the text empty, which makes SetTopImmediate hide an existing
    // icon and create nothing when there is none.
    const auto row = BuffID != 0 ? normal_buffDataPool::Instance().Get(BuffID) : nullptr;
    if (row != nullptr)
    {
        int32_t threshold = DefaultBuffShowAlone;
        if (const auto setting = GameGlobalConfigDataPool::Instance().Get("BuffIsShowAlone"))
        {
            // A setting that does not parse lowers the threshold to 0, while a missing one keeps
            // 100. The threshold decides only about the log line; the icon depends on BodyIcon
            // alone.
            if (!Platform::Runtime::TryParse(setting->Value, threshold))
            {
                threshold = 0;
            }
        }
        if (static_cast<int32_t>(row->ShowPriority) >= threshold)
        {
            // An information line: the name plate, which writes it, holds over the buff table's account
            // of its column, which calls it a debug line.
            CDebug::Log("此Buff标识需要单独显示");
        }
        if (row->BodyIcon != 0)
        {
            text = "#IMAGE" + std::to_string(row->BodyIcon) + "#";
        }
    }
    SetTopImmediate(TopName::Buff, text, {});
}

// ---- floating numbers ----------------------------------------------------------------------------------

int32_t RoleName::*RoleName::FlyTextCounter(int32_t style)
{
    // Returns a pointer to member, so one piece of code can raise, read and lower whichever
    // counter belongs to a style. Styles 1 and 3 share damage, 2 and 5 cure, and 4 stands alone
    // for magic.
    switch (style)
    {
    case 2:
    case 5:
        return &RoleName::cureNumber;
    case 4:
        return &RoleName::magicNumber;
    case 1:
    case 3:
        return &RoleName::damageNumber;
    default:
        return nullptr;
    }
}

void RoleName::FlyTextImmediate(const std::string& value, eFlyText type)
{
    const FlyKind* kind = KindOf(type);
    int32_t number = 0;
    // All checks come before the counter is raised: a number counted here but never shown would
    // have no hide to count it off, and later numbers would wait longer for it.
    if (!isInit || kind == nullptr || !Platform::Runtime::TryParse(value, number) || number <= 0 ||
        InfightChild(kind->group) == nullptr)
    {
        return;
    }
    ++(this->*FlyTextCounter(kind->style));
    // The first number after a reset takes row 1 and the following ones row 2, until a counter
    // falls to zero and ResetFlytextIndex sets the index back to 0.
    m_CurrentIndex = m_CurrentIndex == 0 ? 1 : 2;
    // The digits of the number read, so a padded text cannot build a row of places.
    std::weak_ptr<bool> life = RoutineLife();
    std::string digits = std::to_string(number);
    const int32_t style = kind->style;
    std::string group = kind->group;
    const int32_t row = m_CurrentIndex;
    Start([&] { return ShowFlyText(life, std::move(digits), style, std::move(group), row); });
}

Platform::Routine RoleName::ShowFlyText(std::weak_ptr<bool> life, std::string value, int32_t style,
                                        std::string group, int32_t row)
{
    // The token is tested first because IsDestroy reads the plate, which may be gone once the
    // token has expired.
    if (life.expired() || IsDestroy())
    {
        co_return;
    }
    int32_t RoleName::*counter = FlyTextCounter(style);
    // The count is copied before the first wait, so numbers that arrive later do not lengthen this
    // delay. With a count of 3 the number waits one frame and then two seconds; with a count of 1
    // it waits the frame only.
    const int32_t n = counter != nullptr ? this->*counter : 0;
    co_await Platform::NextFrame{};
    if (n > 1 && !life.expired())
    {
        co_await Platform::WaitForSeconds{static_cast<float>(n - 1)};
    }
    if (life.expired())
    {
        co_return;
    }
    Start([&] { return StartFlyText(life, value, style, group, row); });
}

Platform::Routine RoleName::StartFlyText(std::weak_ptr<bool> life, std::string value, int32_t style,
                                         std::string groupKey, int32_t row)
{
    if (life.expired() || IsDestroy() || value.empty())
    {
        co_return;
    }
    const FlyTextSettings plates = m_FlyTextSettings;
    const int32_t plain = PlainStyle(style);
    // Only a hide that still waits is replaced and counted off here: one that ran has counted its number
    // off already, and counting it again would free the row of a number still showing.
    if (auto stored = m_FlyTextParentCoroutines.find(plain);
        stored != m_FlyTextParentCoroutines.end() && stored->second.IsRunning())
    {
        StopRoutine(stored->second);
        ResetFlytextIndex(plain);
    }
    const std::shared_ptr<UIElement> group = InfightChild(groupKey.c_str());
    if (group == nullptr)
    {
        // The block went meanwhile: the number still counts as ended.
        ResetFlytextIndex(style);
        co_return;
    }
    const auto count = static_cast<int32_t>(value.size());
    bool tween = true;
    // The interval is shared among the digits: at 0.4 seconds, a four-digit number shows one digit
    // every 0.1 seconds. Critical numbers set the step to 0 further down, so their digits follow
    // frame by frame.
    float step = plates.interval / static_cast<float>(count);
    // Half the total width, which centres the digits on the group. With a spacing of 20 and four
    // digits the offset is 30, so they sit at -30, -10, 10 and 30.
    const int32_t offset = count > 1 ? (count - 1) * plates.spaceBetween / 2 : 0;
    group->StopTween("Critical");
    group->Y(RowY(row));
    group->Scale({plates.numSizeScale, plates.numSizeScale, plates.numSizeScale});
    group->Visible(true);
    if (style == 1 || style == 5)
    {
        if (const auto critical = InfightChild("criticalSp"))
        {
            critical->Visible(true);
            critical->Y(RowY(row));
            StopRoutine(m_CriticalSpCoroutine);
            std::weak_ptr<UIElement> target = critical;
            m_CriticalSpCoroutine =
                Start([&] { return DelayToSetVisiable(life, target, false, plates.continueTime); });
            critical->StopTween("Critical");
            critical->PlayTween("Critical", "");
        }
        // From here on the critical number uses the plain style, so its hide lands under the same
        // key as that of a plain number and its digits use the plain frames.
        style = plain;
        group->PlayTween("Critical", "");
        step = 0.0f;
        tween = false;
    }
    {
        std::weak_ptr<UIElement> target = group;
        // The hide starts before the digits appear, so continueTime includes the time spent laying
        // them out.
        m_FlyTextParentCoroutines[style] =
            Start([&] { return DestroyFlyText(life, target, plates.continueTime, style); });
    }
    std::weak_ptr<UIElement> weakGroup = group;
    co_await Platform::WaitForSeconds{step};
    for (int32_t i = 0; i < count; ++i)
    {
        // The group is locked again for each digit, because plate and block can both go during the
        // waits between digits.
        const std::shared_ptr<UIElement> parent = weakGroup.lock();
        if (life.expired() || parent == nullptr || parent->IsDestroy())
        {
            co_return;
        }
        auto digit = std::dynamic_pointer_cast<CorvaFramework::GUISpriteFrame>(parent->GetChild(i));
        if (digit == nullptr)
        {
            // Places beyond the built ones are made when a longer number needs them and stay.
            digit = CorvaFramework::GUISpriteFrame::CreateSpriteFrame("Flytext" + std::to_string(i), "190051",
                                                                      0, 0, parent, false, 0, 0);
            digit->Anchor(CorvaFramework::UIAnchor::Center);
            digit->Pivot(CorvaFramework::UIAroundPivot::Center);
        }
        digit->SetFrameId("19005050" + std::to_string(style) + value[static_cast<size_t>(i)]);
        digit->X(i * plates.spaceBetween - offset);
        digit->Y(0);
        std::weak_ptr<UIElement> weakDigit = digit;
        co_await Platform::WaitForEndOfFrame{};
        const std::shared_ptr<UIElement> shown = weakDigit.lock();
        if (life.expired() || shown == nullptr)
        {
            co_return;
        }
        shown->Visible(true);
        if (tween)
        {
            shown->PlayTween("10", "");
        }
        if (i + 1 < count)
        {
            co_await Platform::WaitForSeconds{step};
        }
    }
}

Platform::Routine RoleName::DestroyFlyText(std::weak_ptr<bool> life, std::weak_ptr<UIElement> group,
                                           float seconds, int32_t style)
{
    if (life.expired() || IsDestroy() || group.expired())
    {
        co_return;
    }
    co_await Platform::WaitForSeconds{seconds};
    // Only the digits are hidden, not the group. Places are kept for the next number, which shows
    // each one again as it fills it.
    const std::shared_ptr<UIElement> parent = group.lock();
    if (life.expired() || parent == nullptr)
    {
        co_return;
    }
    for (int32_t i = 0; i < parent->GetChildCount(); ++i)
    {
        if (const auto child = parent->GetChild(i))
        {
            child->Visible(false);
        }
    }
    ResetFlytextIndex(style);
}

Platform::Routine RoleName::DelayToSetVisiable(std::weak_ptr<bool> life, std::weak_ptr<UIElement> element,
                                               bool visible, float seconds)
{
    if (life.expired())
    {
        co_return;
    }
    co_await Platform::WaitForSeconds{seconds};
    const std::shared_ptr<UIElement> target = element.lock();
    if (!life.expired() && target != nullptr)
    {
        target->Visible(visible);
    }
}

void RoleName::ResetFlytextIndex(int32_t style)
{
    // The counter never drops below zero, and while numbers of this group remain the row index is
    // left alone. A style without a counter goes straight to resetting the index.
    if (int32_t RoleName::*counter = style >= 1 && style <= 5 ? FlyTextCounter(style) : nullptr)
    {
        int32_t& left = this->*counter;
        left = left > 0 ? left - 1 : 0;
        if (left > 0)
        {
            return;
        }
    }
    m_CurrentIndex = 0;
}

void RoleName::StopFlyTextRoutines()
{
    StopRoutine(m_CriticalSpCoroutine);
    for (auto& [style, handle] : m_FlyTextParentCoroutines)
    {
        StopRoutine(handle);
    }
    m_FlyTextParentCoroutines.clear();
    StopRoutine(m_SkillNameHide);
    StopRoutine(m_TipsHide);
    // Numbers still waiting to start end with the plate.
    m_FlyTextLife.reset();
}

} // namespace CorvaGame
