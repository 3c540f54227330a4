#pragma once
// The manager classes by full name ("CorvaGame.NetManager"): each manager's layer registers its
// factory at start-up; the client kernel creates the slot managers through it. A name without a factory
// leaves its slot as it was.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/IManager.h"

namespace CorvaGame
{

class ManagerFactory
{
public:
    using Maker = std::function<std::unique_ptr<IManager>()>;

    // A second registration of a name replaces the first.
    static void Register(const std::string& fullName, Maker maker);
    template <class T> static void Register(const std::string& fullName)
    {
        Register(fullName, [] { return std::unique_ptr<IManager>(std::make_unique<T>()); });
    }
    static void Unregister(const std::string& fullName);
    // None for a name without a factory.
    static std::unique_ptr<IManager> Create(std::string_view fullName);

    ManagerFactory() = delete;
};

} // namespace CorvaGame
