#pragma once
// What the four load actions that show a map's pictures share: the picture grid rule, the flag of their
// node, the picture zones around a role, the files those zones fall in and the count of zones still to
// show. The running-map streaming (ground and shelter) adds the slices it holds, the fetch of missing
// files and the slice shader it loads; the first view adds the one-go load that ends the map change.
// Flag is the node's flag kind; the steps that differ are the virtual hooks. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "game/world/scene/ITaskAction.h"
#include "game/world/scene/TerrainPictureFetch.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{
class SceneObject;
class Shader;
} // namespace Platform::Engine

namespace CorvaGame
{

class GameSceneManager;
class TerrainLoadRule;

template <class Flag> class SceneStreamLoadAction : public ISceneLoadAction
{
public:
    // The owner named in the slice-cap line and the lines of a fetch that failed or a file that did not
    // read ("{0}" is the file); without `damagedKept` a damaged file outside the persistent folder is
    // kept silently.
    struct Texts
    {
        std::string_view owner;
        std::string_view fetchFailed;
        std::string_view damaged;
        std::string_view damagedKept;
    };

    // What the load holds, for tests and the scene overlay.
    int32_t NeedLoadCount() const { return m_NeedLoadCount; }
    const std::vector<int32_t>& PerRoleZones() const { return m_PerRoleZones; }

protected:
    enum class ViewKind
    {
        Streaming, // the view as the role walks
        FirstView, // from the middle out, or the whole map when the scene loads all of it
    };
    enum class PictureRead
    {
        Shown,
        Fetching,
        Damaged, // did not read (removed from the device unless kept)
    };

    SceneStreamLoadAction(std::string name, const Texts& texts);
    ~SceneStreamLoadAction() override;

    bool HaveChangeZone() const { return m_HaveChangeZone; }
    const std::map<std::string, int64_t>& TerrainSlices() const { return m_TerrainSlices; }
    const TerrainPictureFetch& Fetch() const { return m_Fetch; }

    // ---- hooks
    // The view around the role this kind follows.
    virtual void DoUpdateObjCount() = 0;
    // One picture file's bytes, read or fetched.
    virtual void OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes) = 0;
    // A picture file that will not be shown: every wanted zone of its file is counted off (one alone would
    // leave the file's other wanted zones keeping the pass busy for good when a file holds several).
    virtual void CountOffGroup(const std::string& key);
    // How many wanted zones file `k` holds: by default the file's run of the picture grid.
    virtual int32_t WantedOfFile(int32_t k) const;
    // First view: the shader its slices use, how many it counts down, loading one file, and the error line
    // when it has no shader or node.
    virtual const std::shared_ptr<Platform::Engine::Shader>& SliceShader() const
    {
        return m_TerrainSliceShader;
    }
    virtual int32_t FirstViewCount() const { return m_IndexSize; }
    virtual void OnLoadPicture(int32_t) {}
    virtual std::string MissingGroundNote() const;
    virtual void OnStartLoadTerrain() {}
    // First view: what the end line adds, and whether the end enters the scene too.
    virtual std::string LoadEndNote() const { return {}; }
    virtual bool InvokesEnterScene() const { return false; }

    // ---- the view
    bool Stopped() const { return m_Alive == nullptr; }
    bool IsWanted(int32_t zone) const;
    int32_t ChangeFromRoleZoneToPicZone(int32_t RoleZone) const;
    // The picture zones of the role zones in view around `position` that lie on the picture grid (the
    // scene's zones and the pictures come from different files); false, with none, when the grid is
    // empty. `buffer` takes the zone query's answer.
    bool ViewPicZones(const Platform::Engine::Vector3& position, ViewKind kind, std::vector<int32_t>& buffer,
                      std::vector<int32_t>& view) const;
    bool SameViewAsBefore(const std::vector<int32_t>& view) const;
    // Whether the role at m_RolePos stands in another area zone than before, which then is its zone.
    bool EnteredNewAreaZone();
    // The files of the wanted zones into m_ShowZonePicRes, in order of first need.
    void UpdateLitPicResByZones();
    // The flag's own mesh hidden and its node turned to `rotation`; the flag must be there.
    void HideFlagMesh(const Platform::Engine::Quaternion& rotation);
    // The file of that key among the flag's pictures, -1 when it lists none.
    static int32_t IndexOfPicture(const Flag* flag, const std::string& key);

    // ---- the running-map streaming
    // Opens the fetch: arrivals go to OnTerrainLoadEnd, failures and damaged files are counted off.
    void OpenFetch();
    void OnDownloadFailed(const std::string& key, const std::string& fileName);
    void RemoveInvalidTerrain(const std::string& TerrainPicPath);
    void OnParseLoadOneTerrainEnd(int32_t zones = 1);
    // Asks for the slice shader; `arrived` runs on its arrival unless the action stopped meanwhile,
    // m_TerrainSliceShader set when it loaded. False, asking nothing, without a resource module.
    bool RequestSliceShader(int32_t key, std::function<void(const CorvaFramework::EngineAsset&)> arrived);
    // The file of `key` (with `postFix`) read from the device and handed to OnTerrainLoadEnd, or fetched
    // when it is missing or waits for its download. A device file that does not read is removed unless
    // `removeDamaged` is off.
    PictureRead ReadOrFetch(const std::string& key, std::string_view postFix, bool zipConfigCounts = true,
                            bool removeDamaged = true);
    void OnDisableTerrain();
    // The held slices of file `g`'s wanted zones shown again, each counted into `counted`; true when one
    // of them has no slice yet. `whileNeeded` stops the walk once nothing is left to count.
    bool ShowHeldSlices(int32_t g, bool whileNeeded, int32_t& counted);
    // Zone z's held slice shown again, else one made from cell `cell` of the picture when the slice cap
    // leaves room.
    void ShowZoneSlice(GameSceneManager& scene, Platform::Engine::SceneObject& node, int32_t z, int32_t cell,
                       const Platform::Engine::Vector3& origin, std::span<const uint8_t> bytes);
    bool MakeRoomForSlice();

    // ---- the first view
    // One step: the view, then its files (the streaming kinds run their own routine of this name).
    Platform::Routine DoUpdateTerrain(std::weak_ptr<bool> alive);
    // The view around the followed role into m_PerRoleZones and m_IndexSize; unchanged without the role.
    void ViewOfFollowedRole(std::vector<int32_t>& buffer);
    // Shows the first view's files in one go, or ends the load when there is nothing to show.
    void OnParseLoadTerrain();
    void ParseLoadingEnd();

    std::shared_ptr<TerrainLoadRule> m_Rule;
    Platform::Engine::ObjectRef<Flag> m_TerrainFlag;
    std::vector<int32_t> m_PerRoleZones;
    std::vector<int32_t> m_ShowZonePicRes;
    int32_t m_NeedLoadCount = 0;
    std::shared_ptr<Platform::Engine::Shader> m_TerrainSliceShader;
    // Set while running; routines and callbacks hold it weakly.
    std::shared_ptr<bool> m_Alive;

    // The running-map streaming.
    bool m_HaveChangeZone = false;
    std::vector<int32_t> m_PreUnShowZones;
    bool m_ShaderRequested = false;
    Platform::Engine::Vector3 m_RolePos;
    // Slice name -> instance id of a slice of the scene manager's trace.
    std::map<std::string, int64_t> m_TerrainSlices;
    int32_t m_RoleStandAreaZoneTmp = -1;
    int32_t m_RoleStandAreaZone = -1;
    TerrainPictureFetch m_Fetch;
    Platform::RoutineHandle m_UpdateRoutine;
    bool m_SliceCapLogged = false;

    // The first view.
    int32_t m_IndexSize = 0;
    bool m_LoadEnded = false;

private:
    const Texts& m_Texts;
};

} // namespace CorvaGame
