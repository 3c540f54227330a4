#pragma once
// The client kernel's manager slots; the slot of a value holds the manager class of the same name.

#include <cstdint>
#include <string>

#include "framework/base/EnumText.h"

namespace CorvaGame
{

enum class ManagerType : int32_t
{
    None = -1,
    ArchiverManager = 0,
    GUIManager = 1,
    LogicDataManager = 2,
    NetManager = 3,
    RoleManager = 4,
    MessageBoxManger = 5,
    MessageBubbleManager = 6,
    BattleManager = 7,
    GameSceneManager = 8,
    MessageTransferManager = 9,
    SDKPluginsManager = 10,
    Count = 11,
};

constexpr int ManagerSlotCount = static_cast<int>(ManagerType::Count);

} // namespace CorvaGame

template <> std::string CorvaFramework::EnumText<CorvaGame::ManagerType>::Name(CorvaGame::ManagerType value);
