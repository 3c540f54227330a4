#pragma once
// The registry of the feature managers: initialises them when the game starts, loads and runs their
// companion scripts, and clears them all when the player leaves the game.

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/base/TypeName.h"
#include "game/app/IBaseDataManager.h"
#include "game/app/Manager.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

class LogicDataManager : public Manager
{
public:
    using Feature = std::function<IBaseDataManager&()>;
    // Each feature layer hands over its manager's instance by class name, since this layer includes no
    // feature folder, with the manager's place in the start-up order (1 first): the registry adds them
    // at start by place. A place another name holds, or one below 1, is refused (false, one line); a
    // second hand-over of a name replaces the first.
    static bool RegisterFeature(const std::string& name, int place, Feature instance);
    static void UnregisterFeature(const std::string& name);
    // The handed-over managers' names, in the order the registry adds them.
    static std::vector<std::string> FeatureOrder();

    // Registered under the class name without namespace; false (nothing registered) for a name taken.
    template <class T> bool Add(T& manager) { return Add(CorvaFramework::ShortTypeName(typeid(T)), manager); }
    bool Add(const std::string& name, IBaseDataManager& manager);
    template <class T> T* Get() const
    {
        IBaseDataManager* const* found = m_Datas.Find(CorvaFramework::ShortTypeName(typeid(T)));
        return found != nullptr ? dynamic_cast<T*>(*found) : nullptr;
    }
    // Each manager's script "OnClear", then its Clear, in registration order.
    void Clear();
    // Loads every listed script and waits until each has reported back.
    Platform::Routine Create();

    const std::vector<std::string>& Scripts() const { return m_Scripts; }
    int32_t CurrentLoadScriptCount() const { return m_CurrentLoadScriptCount; }
    int Count() const { return m_Datas.Count(); }

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnReset() override { Clear(); }
    void OnRelease() override { m_Datas.Clear(); }

private:
    void LoadScript(std::string scriptName);
    void OnLoadScript(const std::string& scriptName, const std::string& error);

    Platform::Runtime::OrderedDictionary<std::string, IBaseDataManager*> m_Datas;
    std::vector<std::string> m_Scripts;
    int32_t m_CurrentLoadScriptCount = 0;
};

} // namespace CorvaGame
