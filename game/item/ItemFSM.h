#pragma once
// The item state machine: whether an item action with a loading bar (digging for treasure) is under
// way. While it is in Use, the send queue drops item use requests. Main thread.

#include "framework/base/EnumText.h"
#include "framework/kernel/FSMState.h"
#include "framework/kernel/FSMSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaGame
{

class ItemData;

// The transition keys.
enum class enumItemState : int32_t
{
    Invalid = -1,
    None = 0,
    Use = 1,
    Arrange = 2,
};

// The state ids.
enum class enumItemStateAction : int32_t
{
    Invalid = -1,
    None = 0,
    Use = 1,
    Arrange = 2,
};

} // namespace CorvaGame

template <>
std::string CorvaFramework::EnumText<CorvaGame::enumItemState>::Name(CorvaGame::enumItemState value);
template <>
std::string
CorvaFramework::EnumText<CorvaGame::enumItemStateAction>::Name(CorvaGame::enumItemStateAction value);

namespace CorvaGame
{

class ItemFSM : public CorvaFramework::FSMSystem<enumItemState, enumItemStateAction>
{
public:
    ItemFSM() : FSMSystem(enumItemState::Invalid, enumItemStateAction::Invalid) {}
    enumItemState Invalid_Transition() const override { return enumItemState::Invalid; }
    enumItemStateAction Invalid_State() const override { return enumItemStateAction::Invalid; }
};

class ItemState : public CorvaFramework::FSMState<enumItemState, enumItemStateAction>
{
public:
    float time = 0.0f;    // timeout in seconds; 0 or less means none
    float curTime = 0.0f; // seconds counted towards it

    enumItemState Invalid_Transition() const override { return enumItemState::Invalid; }
    enumItemStateAction Invalid_State() const override { return enumItemStateAction::Invalid; }
    enumItemStateAction ID() const override { return enumItemStateAction::None; }
    void OnInitialization() override;
    bool CanTransition(enumItemState key) const override;
    void OnUpdate() override;

    // The host item, or none once nobody holds it (or when it was never set).
    virtual std::shared_ptr<ItemData> Host() const { return m_item.lock(); }
    void SetHost(const std::shared_ptr<ItemData>& host) { m_item = host; }

protected:
    void OnEnter(enumItemStateAction lastStateID) override;
    void OnExit() override {}

private:
    std::weak_ptr<ItemData> m_item;
};

class ItemUseState : public ItemState
{
public:
    int32_t x = 0; // the player's logic grid position at the last move end
    int32_t z = 0;

    enumItemStateAction ID() const override { return enumItemStateAction::Use; }
    bool CanTransition(enumItemState key) const override;

protected:
    void OnEnter(enumItemStateAction lastStateID) override;
    void OnExit() override {}
};

class ItemArrangeState : public ItemState
{
public:
    enumItemStateAction ID() const override { return enumItemStateAction::Arrange; }
    bool CanTransition(enumItemState key) const override;

protected:
    void OnEnter(enumItemStateAction lastStateID) override;
    void OnExit() override {}
};

} // namespace CorvaGame
