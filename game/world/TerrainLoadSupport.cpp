/*
 * Gives terrain loading code its shared steps: finding scene nodes, deciding whether a picture
 * must wait, and showing or releasing map slices. Callers keep slices as a map from slice name to
 * instance id, so a release first turns the id back into an object through the scene manager's
 * trace. The name ends in the zone number, and that is how capping, releasing and showing agree on
 * which slice is meant. The scene manager is looked up on each call and may be absent.
 */
#include "game/world/TerrainLoadSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/base/CoroutineUtility.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/SliceGO.h"
#include "game/world/scene/TaskRules.h"
#include "game/world/scene/TerrainPictureFetch.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame::TerrainLoadSupport
{

using Platform::Engine::SceneObject;

SceneObject* FindRoot(std::string_view name)
{
    for (SceneObject* root : Platform::Engine::SceneManager::RootObjects())
    {
        if (root->Name() == name)
        {
            return root;
        }
    }
    return nullptr;
}

SceneObject* FindChild(SceneObject& node, const std::string& name)
{
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
    {
        SceneObject* child = node.Child(i);
        if (child != nullptr && child->Name() == name)
        {
            return child;
        }
    }
    return nullptr;
}

bool SceneUsable(const GameSceneManager* scene)
{
    return scene != nullptr && scene->Scene() != nullptr && !scene->IsEmpty();
}

void SendGameMessage(GM id)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(id);
    }
}

int32_t PixelsOf(float pixels)
{
    constexpr float kMostPixels = 1 << 20;
    // NaN and infinity are turned into 0 first, because clamp would pass NaN through and
    // converting that to an integer is undefined. For example, -3.5 gives 0 and 1500.7 gives 1500.
    return static_cast<int32_t>(std::clamp(std::isfinite(pixels) ? pixels : 0.0F, 0.0F, kMostPixels));
}

bool WaitsForDownload(const std::string& fileKey, bool zipConfigCounts)
{
    using CorvaFramework::FrameworkConfig;
    auto& update = CorvaFramework::AppServices::UpdateManager();
    // When this branch is taken its answer is final: IgnoreResourceDownloadEx is consulted only if
    // neither condition holds.
    if (FrameworkConfig::IgnoreResourceDownload ||
        (zipConfigCounts && FrameworkConfig::NeedCheckWhetherInZipConfig))
    {
        return update.IsUnupdateResourceHas(fileKey);
    }
    return FrameworkConfig::IgnoreResourceDownloadEx && update.ConfirmUnupdateResource(fileKey);
}

SliceGO* TracedSlice(int64_t id)
{
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr)
    {
        return nullptr;
    }
    // The trace owns the slice through the unique_ptr, so the pointer returned here is borrowed
    // and must not be deleted or kept past the slice's release.
    const std::unique_ptr<SliceGO>* traced = scene->SliceTrace().Find(id);
    return traced != nullptr ? traced->get() : nullptr;
}

int32_t ZoneOfSliceName(const std::string& name)
{
    const std::string_view prefix = SceneDefine::TERRAIN_SLICE;
    int32_t zone = -1;
    // The prefix test has to come first: a name shorter than the prefix fails it, so substr never
    // starts beyond the end, which would throw.
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        !Platform::Runtime::TryParse(std::string_view(name).substr(prefix.size()), zone))
    {
        return -1;
    }
    return zone;
}

bool MakeRoomForSlice(std::map<std::string, int64_t>& slices, const std::function<bool(int32_t zone)>& wanted,
                      bool& capLogged, std::string_view owner)
{
    const auto most = static_cast<std::size_t>(TerrainPictureFetch::SliceMax());
    GameSceneManager* scene = Managers::Scene();
    // Entries are visited in text order of their names, so zone 10 comes before zone 9, and the
    // walk stops as soon as one place is free. With a cap of 4, four slices held and zones 2 and 7
    // unwanted, only zone 2 is given back.
    for (auto held = slices.begin(); held != slices.end() && slices.size() >= most;)
    {
        if (wanted(ZoneOfSliceName(held->first)))
        {
            ++held;
            continue;
        }
        SliceGO* slice = TracedSlice(held->second);
        if (scene != nullptr)
        {
            scene->ReleaseSlice(slice);
        }
        // The entry goes even when there is no scene manager, so the count still falls; erase
        // returns the next valid position for the walk.
        held = slices.erase(held);
    }
    if (slices.size() < most)
    {
        return true;
    }
    if (!capLogged)
    {
        capLogged = true;
        CorvaFramework::CDebug::LogError(std::string(owner) + ": the view needs more slices than " +
                                         std::string(TerrainPictureFetch::SliceMaxSetting) + " allows (" +
                                         std::to_string(most) + "); the rest is not shown");
    }
    return false;
}

void ReleaseSlices(std::map<std::string, int64_t>& slices, const std::vector<int32_t>& zones)
{
    GameSceneManager* scene = Managers::Scene();
    // Without a scene manager the map stays as it was, unlike in MakeRoomForSlice, which erases
    // entries regardless.
    if (scene == nullptr)
    {
        return;
    }
    for (const int32_t zone : zones)
    {
        const auto held = slices.find(std::string(SceneDefine::TERRAIN_SLICE) + std::to_string(zone));
        // A zone that is not held, or is listed a second time, is simply passed over.
        if (held == slices.end())
        {
            continue;
        }
        SliceGO* slice = TracedSlice(held->second);
        scene->ReleaseSlice(slice);
        slices.erase(held);
    }
}

void PictureCellOf(const TerrainLoadRuleData& grid, int32_t cell, int32_t& x, int32_t& y)
{
    const int32_t perSide = SceneDefine::LIT_PIC_SIZE / grid.LitPicSize;
    // The product is formed before the division. With LIT_PIC_SIZE four times LitPicSize, perSide
    // is 4 and perFile 16. LitPicSize must not be zero.
    const int32_t perFile = perSide * SceneDefine::LIT_PIC_SIZE / grid.LitPicSize;
    x = 0;
    y = 0;
    if (perFile == grid.OneAtlasPicCount)
    {
        SceneTool::GetLitPicNumPos(cell, grid.OneAtlasHVPicCount, x, y);
    }
    else if (perFile == 2 && cell == 1)
    {
        (perSide == 2 ? x : y) = 1;
    }
}

void ShowPictureCells(GameSceneManager& scene, const TerrainLoadRuleData& grid, int32_t group,
                      std::span<const int32_t> zones, SceneObject& node,
                      const std::shared_ptr<Platform::Engine::Shader>& shader, std::span<const uint8_t> bytes,
                      const std::function<bool()>& counted)
{
    using Platform::Engine::Quaternion;
    using Platform::Engine::Vector2;
    using Platform::Engine::Vector3;
    const float cell = 100.0F * grid.LitPicPos;
    // Moves a slice from its grid corner to the middle of its cell. Column 0 of row 0 on a map
    // three rows high ends at x = 0.5 and z = 2.5 cells, so row 0 has the largest z.
    const Vector3 offset{-0.5F * cell, 0.0F, 0.5F * cell};
    const float s = grid.LitPicSize == SceneDefine::LIT_PIC_SIZE ? 1.0F : grid.LitPicSizePercent;
    for (int32_t j = 0; j < grid.OneAtlasPicCount; ++j)
    {
        // Zones are numbered through the files in order: with 4 cells a file, group 2 covers zones
        // 8 to 11.
        const int32_t i = group * grid.OneAtlasPicCount + j;
        if (std::find(zones.begin(), zones.end(), i) == zones.end())
        {
            continue;
        }
        const std::string sliceName = std::string(SceneDefine::TERRAIN_SLICE) + std::to_string(i);
        if (SceneObject* shown = FindChild(node, sliceName))
        {
            // A slice already under the node keeps its placement and texture; only its active
            // state is set.
            shown->SetActive(true);
        }
        else
        {
            const int32_t c = i % grid.MapHorLitPicNum;
            const int32_t r = i / grid.MapHorLitPicNum;
            const Vector3 position = Vector3{cell * static_cast<float>(c + 1), 0.0F,
                                             cell * static_cast<float>(grid.MapVerLitPicNum - r - 1)} +
                                     offset;
            int32_t x = 0;
            int32_t y = 0;
            PictureCellOf(grid, j, x, y);
            if (SliceGO* slice = scene.NewSlice(false))
            {
                // The extra 0.4 makes neighbouring slices overlap slightly, 0.2 on each side of a
                // shared edge.
                slice->SetInfo(true, sliceName, &node.GetTransform(), position, Quaternion::Euler(90, 0, 0),
                               Vector3{cell + 0.4F, cell + 0.4F, 1.0F});
                // Scale and offset select one cell of the picture: with s = 0.25 and cell (1, 2)
                // the offset is (0.25, 0.5).
                slice->SetUV(Vector2{s, s}, Vector2{s * static_cast<float>(x), s * static_cast<float>(y)});
                slice->SetTexture(shader, bytes);
            }
        }
        // This also runs for slices that were merely reactivated and when NewSlice gave none, so
        // the caller's count follows the zones handled, not the slices created.
        if (counted())
        {
            return;
        }
    }
}

void StopRoutine(Platform::RoutineHandle& handle)
{
    if (handle.IsRunning())
    {
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
        {
            host->StopRoutine(handle);
        }
    }
    // Cleared even if the routine had already ended or no host exists, so the caller's handle
    // never refers to an old routine.
    handle = {};
}

} // namespace CorvaGame::TerrainLoadSupport
