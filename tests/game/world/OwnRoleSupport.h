#pragma once
// The own role for world tests as the client has it: the role layer's services registered, so every
// scene hook is the production one, and the own role made, placed and deleted by the real role manager.
// Construct an OwnRole before the client's managers start (Client::OnInitialization); call
// DeleteRoles before they are released and Forget after.

#include <cstdint>

#include "framework/utility/Tile.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/RoleServices.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"

#include <gtest/gtest.h>

namespace CorvaTest
{

class OwnRole
{
public:
    static constexpr uint64_t kId = 4294967297ull;

    // The states in which the hooks' answers differ.
    enum class State
    {
        None,
        // Made by the enter-game answer, not yet placed by its appear notice: its model on tile (0, 0).
        NotPlaced,
        Placed,
        Deleted,
    };

    OwnRole() { CorvaGame::RegisterRoleServices(); }

    // The own role in `state` (placed on `grid`), after every role made before is gone; none for None
    // and Deleted.
    static CorvaGame::Role* Into(State state, CorvaFramework::Tile grid = {1, 1})
    {
        DeleteRoles();
        if (state == State::None)
        {
            return nullptr;
        }
        CorvaGame::Role* self = Make();
        if (self == nullptr)
        {
            return nullptr;
        }
        if (state != State::NotPlaced)
        {
            Place(*self, grid);
        }
        if (state == State::Deleted)
        {
            DeleteRoles();
            EXPECT_EQ(CorvaGame::Managers::Role()->Self(), nullptr);
            return nullptr;
        }
        return self;
    }
    static CorvaGame::Role* Make()
    {
        EXPECT_NE(CorvaGame::Managers::Role(), nullptr);
        if (CorvaGame::Managers::Role() == nullptr)
        {
            return nullptr;
        }
        CorvaGame::Role* self = CorvaGame::Managers::Role()->CreateSelf(CorvaGame::eRoleType::Player, kId);
        EXPECT_NE(self, nullptr);
        EXPECT_TRUE(self == nullptr || (self->Model() != nullptr && self->Pathfinding() != nullptr));
        EXPECT_TRUE(self == nullptr || self->Model() == nullptr ||
                    self->Model()->LogicPos() == CorvaFramework::Tile::zero());
        return self;
    }
    // The model stands on a grid tile.
    static void Place(CorvaGame::Role& self, CorvaFramework::Tile grid)
    {
        const float gsd = CorvaGame::SceneDefine::GRID_SIZE_DISTANCE;
        self.Model()->SetLocalPositionXZ(static_cast<float>(grid.x) * gsd, static_cast<float>(grid.z) * gsd);
        EXPECT_EQ(self.Model()->LogicPos(), grid);
    }
    static void DeleteRoles()
    {
        if (CorvaGame::Managers::Role() != nullptr)
        {
            CorvaGame::Managers::Role()->DeleteAllRole(false);
        }
    }
    static void Forget()
    {
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::SceneRoleHooks::Current() = {};
    }
};

inline const char* Name(OwnRole::State state)
{
    switch (state)
    {
    case OwnRole::State::None: return "no own role";
    case OwnRole::State::NotPlaced: return "own role not placed";
    case OwnRole::State::Placed: return "own role placed";
    case OwnRole::State::Deleted: return "own role deleted";
    }
    return "";
}

} // namespace CorvaTest
