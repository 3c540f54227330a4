#pragma once
// The game side of the application: owns the eleven game managers and the game state machine,
// initialises them, starts them across frames, updates them once a frame and releases them at exit;
// drives the loading window through the loading module's callbacks. Main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/kernel/Kernel.h"
#include "game/app/GlobalFSM.h"
#include "game/app/IManager.h"
#include "game/app/ManagerType.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

// The role manager's lists of resource keys, by the name each list has there.
struct RoleResourceLists
{
    std::vector<int>* NonMajorModelRes = nullptr;
    std::vector<int>* SelfModelRes = nullptr;
    std::vector<int>* SelfAnimationRes = nullptr;
    std::vector<int>* TeammateModelRes = nullptr;
    std::vector<int>* TeammateAnimationRes = nullptr;
};

// What the kernel's map operations read of the layers built above it; each layer fills its own hooks
// from its registration function, and an empty hook reads as nothing there.
struct ClientResourceHooks
{
    // GameSceneManager.KeyName.
    std::function<std::string()> SceneKeyName;
    // Drops the scene manager's end call of the load that has just ended.
    std::function<void()> ClearSceneEndCall;
    std::function<RoleResourceLists()> RoleResources;
    // FightDataManager.EnemyEffectRes.
    std::function<std::vector<int>*()> EnemyEffectRes;
    // BattleManager.GetRoleAllEffectIds(list, job, roleId, flag).
    std::function<void(std::vector<int>& list, int job, int roleId, int flag)> GetRoleAllEffectIds;

    // Class-wide; reset with the class-wide state.
    static ClientResourceHooks& Current();
};

class Client : public CorvaFramework::Singleton<Client>
{
public:
    Client();
    ~Client();

    // Creates the slot managers by class name, then initialises the state machine. Always Succeed.
    CorvaFramework::HRESULT OnInitialization();
    // Loads the game-setting tables, then waits for every manager's start, slot by slot.
    Platform::Routine OnCreate();
    // After the launcher preload: the loading callbacks, then the first game state.
    void Start();
    void Update();
    void Release();

    IManager* Manager(ManagerType type) const;
    template <class T> T* Manager(ManagerType type) const
    {
        // Managers are asked for many times a frame: the cast is kept for the manager object and its
        // class, so a slot filled anew (even at the same address) is cast again.
        struct Cast
        {
            const IManager* base = nullptr;
            const std::type_info* type = nullptr;
            T* cast = nullptr;
        };
        thread_local Cast kept;
        IManager* base = Manager(type);
        if (base == nullptr)
        {
            return nullptr;
        }
        const std::type_info* dynamicType = &typeid(*base);
        if (kept.base != base || kept.type != dynamicType)
        {
            kept = {base, dynamicType, dynamic_cast<T*>(base)};
        }
        return kept.cast;
    }
    GlobalFSM& FSM() { return *m_FSM; }
    bool IsInGame() const { return m_FSM->CurrentStateID() == GlobalAction::InGame; }
    bool IsInSelectRole() const { return m_FSM->CurrentStateID() == GlobalAction::SelectRole; }
    bool IsInCreateRole() const { return m_FSM->CurrentStateID() == GlobalAction::CreateRole; }

    bool IsClearResAndBundleOnExit() const { return m_IsClearResAndBundleOnExit; }
    void SetIsClearResAndBundleOnExit(bool value) { m_IsClearResAndBundleOnExit = value; }
    bool IsCreated() const { return m_IsCreated; }
    bool IsRuning() const { return m_IsRuning; }
    bool IsNetDebug() const { return m_IsNetDebug; }
    void SetIsNetDebug(bool value) { m_IsNetDebug = value; }
    const std::array<int32_t, 8>& PreLoadGuardSkill() const { return preLoadGuardSkill; }
    int32_t LastProcess() const { return m_LastProcess; }

    // The loading module's callbacks.
    void OnStartLoading();
    void OnUpdateLoading(int process, int total, const std::string& mapName);
    void OnEndLoading(int process, int total, const std::string& mapName);
    static std::string GetTipType(const std::string& mapName, int process, int total);

    // The map is reached: the own role's skill effects, model and clips to create ahead, then the load.
    void OnAddLoadingEnd();
    // Before another map loads: the NPC models only the map left used, then the normal clean-up.
    void OnExitMap(const std::string& from, const std::string& to);
    // The server has let the player go: everything the stay preloaded.
    void OnExitGS();
    // The in-game state is left: the next entry preloads again.
    void CleanResBySceneKeyName(const std::string& keyName);
    void CleanupNpcResPool(const std::string& keyName);
    void CleanupNormalRes(bool bCleanSelf);
    void ClearPreRes();
    void ClearResInMemory();
    // The platform's low-memory warning: collects the scripts' garbage and the cached bundles.
    void LowMemoryCallback();
    const std::vector<int32_t>& PreLoadRoleSkillRes() const { return m_PreLoadRoleSkillRes; }
    bool FristEntered() const { return m_FristEntered; }

private:
    Platform::Routine LoadBaseConfig();
    Platform::Routine AsynClearRes();
    Platform::Routine LowMemoryRoutine();
    void ReleaseSkillRes();
    void SendLoadingRefresh(int process, int total, const std::string& tip);
    static void SendLoadingVisible(bool visible);

    bool m_IsCreated = false;
    bool m_IsRuning = false;
    bool m_IsNetDebug = false;
    std::array<int32_t, 8> preLoadGuardSkill;
    std::array<std::unique_ptr<IManager>, ManagerSlotCount> m_Managers;
    std::unique_ptr<GlobalFSM> m_FSM;
    int32_t m_LastProcess = 0;
    std::vector<int32_t> m_PreLoadRoleSkillRes;
    std::vector<int32_t> m_FreeNpcRecords;
    bool m_FristEntered = false;
    bool m_IsClearResAndBundleOnExit = true;
};

} // namespace CorvaGame
