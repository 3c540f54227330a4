#include "game/app/ManagerFactory.h"

#include <map>

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

namespace
{
struct Makers
{
    std::map<std::string, ManagerFactory::Maker, std::less<>> byName;
};
Makers& All()
{
    return CorvaFramework::ClassStatic<Makers>();
}
} // namespace

void ManagerFactory::Register(const std::string& fullName, Maker maker)
{
    All().byName[fullName] = std::move(maker);
}

void ManagerFactory::Unregister(const std::string& fullName)
{
    All().byName.erase(fullName);
}

std::unique_ptr<IManager> ManagerFactory::Create(std::string_view fullName)
{
    auto& byName = All().byName;
    auto found = byName.find(fullName);
    if (found == byName.end() || !found->second)
    {
        return nullptr;
    }
    return found->second();
}

} // namespace CorvaGame
