#pragma once
// What the terrain and shelter flags share: the node's mark, the map's picture keys, and the flag of each
// kind published class-wide from its creation (or a later Publish) until a flag of the kind is destroyed.

#include <optional>
#include <string>
#include <vector>

#include "framework/base/ClassStatic.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"

namespace CorvaGame
{

template <class Flag> class ScenePictureFlag : public Platform::Engine::Behaviour
{
public:
    ~ScenePictureFlag() override { Unpublish(); }

    // The flag of this kind on the loaded map; none when there is none.
    static Flag* Instance() { return static_cast<Flag*>(Current()); }

    // Picture keys of the map, indexed by picture file; none until a Read succeeds.
    std::optional<std::vector<std::string>> TerrainPics;

protected:
    ScenePictureFlag() { Publish(); }

    void Publish() { Current() = this; }
    // Any flag of the kind that is destroyed clears the published one, as the load actions expect (they
    // destroy a node's flag before they add the fresh one).
    void OnDestroy() override { Current() = nullptr; }

    // Puts the node at `position`, unrotated and unscaled.
    void Place(const Platform::Engine::Vector3& position)
    {
        auto& transform = GetSceneObject().GetTransform();
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(Platform::Engine::Quaternion::identity());
        transform.SetLocalScale(Platform::Engine::Vector3{1.0F, 1.0F, 1.0F});
    }

    // The resource keys of a picture row's files, in row order; an absent entry reads as an empty key.
    template <class Row> static std::vector<std::string> PictureKeys(const Row& row)
    {
        std::vector<std::string> pics;
        pics.reserve(row.TerrainPicData.size());
        for (const auto& pic : row.TerrainPicData)
        {
            pics.push_back(pic != nullptr ? pic->ResKey : std::string());
        }
        return pics;
    }

private:
    struct Published
    {
        ScenePictureFlag* current = nullptr;
    };

    static ScenePictureFlag*& Current() { return CorvaFramework::ClassStatic<Published, Flag>().current; }

    // Freed without being destroyed first (the engine's shutdown): never left pointing at a freed flag.
    void Unpublish()
    {
        if (Current() == this)
        {
            Current() = nullptr;
        }
    }
};

} // namespace CorvaGame
