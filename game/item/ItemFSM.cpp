/*
 * Gives the item state machine its rules: which action leads to which state, which state may
 * follow another, and a timed return to None. Entering a state clears its time, and OnUpdate
 * counts only while time is positive, so a duration has to be set after entry to take effect. The
 * enum names are registered separately, for turning states and actions into text.
 */
#include "game/item/ItemFSM.h"

#include "game/app/EnumNames.h"
#include "platform/engine/Time.h"

namespace CorvaGame
{

namespace
{

const Platform::Runtime::TypeInfo& ItemStateType()
{
    // The static registers the enum on the first call; later calls reuse the same type.
    static const Platform::Runtime::TypeInfo& type = Registered<enumItemState>(
        "CorvaGame.enumItemState",
        {CORVA_ENUM_MEMBER(enumItemState, Invalid), CORVA_ENUM_MEMBER(enumItemState, None),
         CORVA_ENUM_MEMBER(enumItemState, Use), CORVA_ENUM_MEMBER(enumItemState, Arrange)});
    return type;
}

const Platform::Runtime::TypeInfo& ItemStateActionType()
{
    static const Platform::Runtime::TypeInfo& type = Registered<enumItemStateAction>(
        "CorvaGame.enumItemStateAction",
        {CORVA_ENUM_MEMBER(enumItemStateAction, Invalid), CORVA_ENUM_MEMBER(enumItemStateAction, None),
         CORVA_ENUM_MEMBER(enumItemStateAction, Use), CORVA_ENUM_MEMBER(enumItemStateAction, Arrange)});
    return type;
}

} // namespace

void ItemState::OnInitialization()
{
    AddTransition(enumItemState::None, enumItemStateAction::None);
    AddTransition(enumItemState::Arrange, enumItemStateAction::Arrange);
    AddTransition(enumItemState::Use, enumItemStateAction::Use);
}

bool ItemState::CanTransition(enumItemState /*key*/) const
{
    return true;
}

void ItemState::OnEnter(enumItemStateAction /*lastStateID*/)
{
    time = 0.0f;
}

void ItemState::OnUpdate()
{
    if (time <= 0.0f)
    {
        return;
    }
    // Frame time adds up until it exceeds time, equality not being enough: from 0, with time 0.5
    // and frames of 0.25, the third update requests None.
    curTime += Platform::Engine::Time::DeltaTime();
    if (curTime > time)
    {
        curTime = 0.0f;
        // FSM() may return null; the count has then restarted and no transition is requested.
        if (Machine* machine = FSM())
        {
            machine->Transition(enumItemState::None);
        }
    }
}

// Accepts None alone, so by this rule Use cannot pass straight to Arrange.
bool ItemUseState::CanTransition(enumItemState key) const
{
    return key == enumItemState::None;
}

void ItemUseState::OnEnter(enumItemStateAction /*lastStateID*/)
{
    time = 0.0f;
}

bool ItemArrangeState::CanTransition(enumItemState key) const
{
    return key == enumItemState::None;
}

void ItemArrangeState::OnEnter(enumItemStateAction /*lastStateID*/)
{
    time = 0.0f;
}

} // namespace CorvaGame

template <>
std::string CorvaFramework::EnumText<CorvaGame::enumItemState>::Name(CorvaGame::enumItemState value)
{
    return CorvaGame::ItemStateType().EnumToString(static_cast<int64_t>(value));
}

template <>
std::string
CorvaFramework::EnumText<CorvaGame::enumItemStateAction>::Name(CorvaGame::enumItemStateAction value)
{
    return CorvaGame::ItemStateActionType().EnumToString(static_cast<int64_t>(value));
}
