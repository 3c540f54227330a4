#pragma once
// The story movie manager: loads a story script on demand and runs its "main", and gives the script the
// stage: particle effects on roles or in the scene, the camera's target, a role's dye plans, staged role
// movements and the story mode, in which the own role ignores movement input and role clicks pass
// through. A lazy single instance outside the feature registry. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/app/BaseDataManager.h"
#include "game/role/base/RoleTypes.h"
#include "platform/engine/math/WrapMode.h"
#include "tables/scenes.h"

namespace CorvaFramework
{
class ParticleCGameObject;
}

namespace CorvaGame
{

class RoleAniPlayer;

class MovieManager : public BaseDataManager<MovieManager>
{
public:
    using WrapMode = Platform::Engine::WrapMode;
    using Effect = std::shared_ptr<CorvaFramework::ParticleCGameObject>;

    static constexpr const char* RoleEffectPrefix = "RoleEffect_";
    static constexpr const char* SceneEffectPrefix = "SceneEffect_";
    // The layer member of every movie effect.
    static constexpr int32_t EffectLayer = 20;

    MovieManager();
    ~MovieManager() override;

    bool IsStoryMode() const { return m_IsStoryMode; }
    void IsStoryMode(bool value) { m_IsStoryMode = value; }
    void SetMovieMode(bool IsMovieMode) { m_IsStoryMode = IsMovieMode; }

    // A plain name (letters, digits, "_") of the movie-script folder; any other name loads nothing.
    void LoadMovieScript(const std::string& MovieScriptName);
    // Runs the loaded script and its "<name>.main", whatever the load reported.
    void OnMovieScriptLoaded(const std::string& luaScript, const std::string& error);

    // RoleGuid 0 places the effect in the scene at the logic cell (OffsetX, OffsetZ); another id attaches
    // it to that role, never the own one. The effect key, or "" when nothing was made.
    std::string CreateEffect(const std::string& ResKey, uint64_t RoleGuid, float OffsetX, float OffsetY,
                             float OffsetZ, float Speed, int32_t LoopTime);
    // The timer of a scene effect: `key` is its resource key.
    void OnDelayRemoveSceneEffect(const std::string& key);
    // True only for a role effect that was stopped; a scene effect is destroyed and answers false.
    bool DestroyEffect(const std::string& Key);

    bool SetCameraTarget(const std::string& StrGUID);
    // A text that is no number is the own role.
    bool SetRoleDyePlan(const std::string& StrGUID, uint32_t DyePlan1, uint32_t DyePlan2);

    // The movement on the role with that id, never the own role, the weapon hidden while it plays; a
    // movement played Once goes back to preAct (unless NONE) with preWrapMode at its end.
    void SetPuppetRoleAction(uint64_t guid, eRoleMovement act, float speed, float startNormalizedTime,
                             WrapMode wrapMode, eRoleMovement preAct, WrapMode preWrapMode);
    // The same on the first role of the type with the template id; nothing when that is the own role.
    void SetRoleAction(uint16_t id, eRoleType type, eRoleMovement act, float speed, float startNormalizedTime,
                       WrapMode wrapMode, eRoleMovement preAct, WrapMode preWrapMode);

    // Story mode off and both records emptied; the effects themselves stay.
    void Clear() override;

    // For inspection.
    Effect SceneEffect(const std::string& key) const;
    const std::map<std::string, uint64_t>& RoleEffects() const { return m_RoleMovieEffect; }
    std::size_t SceneEffectCount() const { return m_SceneMovieEffect.size(); }

    static bool IsPlainScriptName(const std::string& name);

private:
    struct SceneEffectRecord
    {
        Effect effect;
        // Its removal timer runs under the effect's own key.
        bool timed = false;
    };

    std::string CreateRoleEffect(const std::string& ResKey, uint64_t RoleGuid, float OffsetX, float OffsetY,
                                 float OffsetZ, float Speed, int32_t LoopTime);
    std::string CreateSceneEffect(const std::string& ResKey, float OffsetX, float OffsetZ, float Speed,
                                  int32_t LoopTime);
    // Destroys the recorded scene effect and its timer and forgets it.
    void DropSceneEffect(const std::string& key);
    // The timer of `fired`: it removes that effect only, whatever the record holds now.
    void OnSceneEffectTimer(const std::string& key,
                            const std::weak_ptr<CorvaFramework::ParticleCGameObject>& fired);
    void PlayStaged(uint64_t guid, eRoleMovement act, float speed, float startNormalizedTime,
                    WrapMode wrapMode, eRoleMovement preAct, WrapMode preWrapMode);

    bool m_IsStoryMode = false;
    std::map<std::string, SceneEffectRecord> m_SceneMovieEffect;
    std::map<std::string, uint64_t> m_RoleMovieEffect;
    // One player per role id; a player outlives the call until its movement ends.
    std::map<uint64_t, std::unique_ptr<RoleAniPlayer>> m_StagedPlayers;
};

} // namespace CorvaGame
