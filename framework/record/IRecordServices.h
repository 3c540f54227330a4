#pragma once
// What the voice module reads of the game for an upload address: the player's nick name, role id and
// area. The game installs it at start-up; without it the name is empty and both numbers 0.

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaFramework
{

class IRecordServices
{
public:
    virtual ~IRecordServices() = default;
    // "" without a role.
    virtual std::string NickName() const = 0;
    // 0 without a role.
    virtual uint64_t RoleGuid() const = 0;
    virtual uint32_t AreaId() const = 0;

    // Main thread; none uninstalls.
    static void Install(std::shared_ptr<IRecordServices> services);
    static IRecordServices* Current();
};

} // namespace CorvaFramework
