#pragma once
// Watches the own role against the map's dynamic objects: an object the role stands behind (inside its
// footprint, edges included) is drawn with the in-front shader, and gets the terrain shader back once the
// role is seen outside it. No load task adds it; it never reports its end. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "game/world/scene/ITaskAction.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{
class Shader;
}

namespace CorvaGame
{

class SceneDynamicObjsFlag;

class SceneItemColliderAction : public ISceneLoadAction
{
public:
    static constexpr int32_t ITEM_INFRONT_SHADER = 0x44d082f2;

    explicit SceneItemColliderAction(std::string name = "SceneItemColliderAction");
    ~SceneItemColliderAction() override;

    // Indexes into the root's objects now drawn in front, in the order they were recorded.
    const std::vector<int32_t>& PreShowInFrontItem() const { return m_PreShowInFrontItem; }
    const std::shared_ptr<Platform::Engine::Shader>& InFrontShader() const { return m_InFrontShader; }
    const std::shared_ptr<Platform::Engine::Shader>& TerrainSliceShader() const
    {
        return m_TerrainSliceShader;
    }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    // With `instance`, the shader is made from an instance of the asset booked with the resource module
    // (kept in m_InFrontInstance until the action stops), else from the loaded asset itself.
    void LoadShader(int32_t key, std::shared_ptr<Platform::Engine::Shader>& target, const char* loadedLine,
                    bool instance);
    void SetItemShader(const SceneDynamicObjsFlag& root, int32_t index, bool inFront);

    Platform::Engine::ObjectRef<SceneDynamicObjsFlag> m_DynamicObjFlag;
    std::vector<int32_t> m_PreShowInFrontItem;
    std::shared_ptr<Platform::Engine::Shader> m_InFrontShader;
    CorvaFramework::EngineAsset m_InFrontInstance;
    std::shared_ptr<Platform::Engine::Shader> m_TerrainSliceShader;
    Platform::Engine::Vector2 m_PixPos;
    int32_t m_IndexSize = 0;
    // Shader loads that arrive after the action went find it gone.
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
