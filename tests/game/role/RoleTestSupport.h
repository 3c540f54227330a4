/*
 * Gives role tests a fixture that starts the kernel modules before it installs the registry and
 * takes things down in reverse: the roles are deleted while registry and bus still stand, then the
 * registry is uninstalled, the neighbour hooks are reset and the modules end. Roles made through
 * Add belong to the registry, which hands out plain pointers to them. Roles a test makes with
 * Role::Create are its own to delete.
 */
#pragma once
// Roles on a started bus, with a registry standing in for the role manager: roles registered by GUID,
// the own id, and the visibility switch of each role type.

#include "framework/message/GameMessageIds.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleNeighbours.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{

class TestRoleRegistry final : public CorvaGame::IRoleRegistry
{
public:
    CorvaGame::Role* FindRole(uint64_t guid) const override
    {
        const auto found = roles.find(guid);
        return found != roles.end() ? found->second.get() : nullptr;
    }
    uint64_t SelfID() const override { return selfId; }
    // Only the key counts: an entry with the value false hides its type too, so showing it again
    // takes an erase.
    bool IsRoleTypeVisible(CorvaGame::eRoleType type) const override { return hidden.count(type) == 0; }
    void OnSelfNameChange(const std::string& newName, const std::string& oldName) override
    {
        nameChanges.push_back(oldName + ">" + newName);
    }

    CorvaGame::Role* Add(CorvaGame::eRoleType type, uint64_t guid, bool self = false)
    {
        // selfId changes only after Create returns, so anything that asks for SelfID during
        // creation still gets the earlier value.
        auto role = CorvaGame::Role::Create(type, guid, self);
        if (self)
        {
            selfId = guid;
        }
        return (roles[guid] = std::move(role)).get();
    }

    std::map<uint64_t, CorvaGame::Role::Ptr> roles;
    uint64_t selfId = 0;
    std::map<CorvaGame::eRoleType, bool> hidden;
    std::vector<std::string> nameChanges;
};

class RoleTest : public EngineTest
{
protected:
    void SetUp() override
    {
        modules = std::make_unique<StartedKernelModules>(harness);
        CorvaGame::IRoleRegistry::Install(&registry);
    }
    void TearDown() override
    {
        // Taken by reference, so Delete resets the map's own pointer and FindRole gives nullptr
        // for that GUID from then on.
        for (auto& [guid, role] : registry.roles)
        {
            CorvaGame::Role::Delete(role);
        }
        CorvaGame::IRoleRegistry::Uninstall(&registry);
        CorvaGame::RoleNeighbours::Current() = {};
        modules.reset();
        EngineTest::TearDown();
    }

    // Warnings and errors logged so far.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
        {
            if (line.kind == CorvaFramework::LogKind::Warning || line.kind == CorvaFramework::LogKind::Error)
            {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    CDebugCapture log;
    TestRoleRegistry registry;
    std::unique_ptr<StartedKernelModules> modules;
};

} // namespace CorvaTest
