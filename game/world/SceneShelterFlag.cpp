/*
 * Makes the flag constructed last the current one and copies a map's shelter row into it as a list
 * of picture keys and a list of zones without a picture. The current pointer does not own the
 * flag. The two lists stay unset until a row is found, which is how the load action tells a
 * missing row from an empty list.
 */
#include "game/world/SceneShelterFlag.h"

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "game/world/SceneDefine.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

namespace
{
struct FlagInstance
{
    SceneShelterFlag* current = nullptr;
};

SceneShelterFlag*& Current()
{
    return CorvaFramework::ClassStatic<FlagInstance>().current;
}
} // namespace

SceneShelterFlag::SceneShelterFlag()
{
    Current() = this;
}

SceneShelterFlag::~SceneShelterFlag()
{
    // A flag replaced by a newer one can die after it, so a flag clears the pointer only while it
    // is still the current one.
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

SceneShelterFlag* SceneShelterFlag::Instance()
{
    return Current();
}

void SceneShelterFlag::OnDestroy()
{
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

void SceneShelterFlag::Init()
{
    auto& transform = GetSceneObject().GetTransform();
    transform.SetLocalPosition(Platform::Engine::Vector3{0.0F, SceneDefine::SHELTER_HEIGHT_DISTANCE, 0.0F});
    transform.SetLocalRotation(Platform::Engine::Quaternion::identity());
    transform.SetLocalScale(Platform::Engine::Vector3{1.0F, 1.0F, 1.0F});
}

bool SceneShelterFlag::Read(const std::string& SceneName)
{
    const auto row = SceneShelterPicConfigDataPool::Instance().Get(SceneName);
    if (row == nullptr)
    {
        return false;
    }
    std::vector<std::string> pics;
    pics.reserve(row->TerrainPicData.size());
    for (const auto& pic : row->TerrainPicData)
    {
        // A null entry keeps its place, so the later pictures keep the index that the zone tables
        // refer to.
        pics.push_back(pic != nullptr ? pic->ResKey : std::string());
    }
    std::vector<int32_t> empty;
    empty.reserve(row->EmptyPicIndex.size());
    for (const auto& entry : row->EmptyPicIndex)
    {
        int32_t zone = 0;
        if (entry == nullptr || !Platform::Runtime::TryParse(entry->ResKey, zone))
        {
            // The entry is dropped and the rest is still read; its zone then counts as one with a
            // picture.
            CorvaFramework::CDebug::LogError("遮挡空白区不是整数：" + SceneName);
            continue;
        }
        empty.push_back(zone);
    }
    TerrainPics = std::move(pics);
    EmptyPicIndex = std::move(empty);
    return true;
}

} // namespace CorvaGame
