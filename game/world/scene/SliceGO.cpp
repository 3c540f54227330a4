/*
 * Builds textured quads for map pictures by cloning one lazily made template and giving each clone
 * its own material copy and texture. A slice refers to its quad through an ObjectRef and finds the
 * material through the quad's renderer each time, so the setters do nothing once the object is
 * gone. Placement, texture window and picture are set by separate calls, and a slice parked by
 * OnRelease(false) keeps its material, picture and texture window until those calls replace them.
 */
#include "game/world/scene/SliceGO.h"

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshCloning.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/Primitive.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"

namespace CorvaGame
{

using namespace Platform::Engine;

namespace
{

struct SliceStatics
{
    // Looked up through the reference on each use, so a template that the engine has destroyed is
    // made anew.
    ObjectRef<SceneObject> TERRAIN_SLICE;
    // The next id to hand out, which is also the number made so far: after ids 0, 1 and 2 it is 3.
    int64_t INSTANCE_ID = 0;
};

SliceStatics& Statics()
{
    return CorvaFramework::ClassStatic<SliceStatics>();
}

// The shared template: a quad without collider or shader, inactive and kept over scene changes.
SceneObject* SliceTemplate()
{
    SliceStatics& statics = Statics();
    if (SceneObject* made = statics.TERRAIN_SLICE.Get())
    {
        return made;
    }
    AllowMeshCloning();
    SceneObject* quad = CreatePrimitive(PrimitiveType::Quad);
    // Clones inherit what the template has, so removing the collider once here spares each slice
    // from removing its own.
    Object::DestroyImmediate(quad->GetComponent<MeshCollider>());
    if (auto* renderer = quad->GetComponent<MeshRenderer>())
    {
        if (const auto material = renderer->SharedMaterial())
        {
            material->SetShader(nullptr);
        }
    }
    quad->SetActive(false);
    Object::DontDestroyOnLoad(quad);
    statics.TERRAIN_SLICE = ObjectRef<SceneObject>(quad);
    return quad;
}

std::shared_ptr<Texture2D> NewSliceTexture()
{
    auto texture = std::make_shared<Texture2D>(SceneDefine::LIT_PIC_SIZE, SceneDefine::LIT_PIC_SIZE,
                                               TextureFormat::ETC2_RGBA1, false);
    // Clamping stops a sample at the picture's edge from wrapping round to the opposite edge, and
    // point filtering takes one texel without blending in its neighbours.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetMipMapBias(0.5F);
    return texture;
}

std::shared_ptr<Material> MaterialOf(const MeshRenderer* renderer)
{
    return renderer != nullptr ? renderer->SharedMaterial() : nullptr;
}

} // namespace

int64_t SliceGO::InstanceCount()
{
    return Statics().INSTANCE_ID;
}

SliceGO::SliceGO() : m_InstanceID(Statics().INSTANCE_ID++)
{
    SceneObject* copy = Instantiate(SliceTemplate());
    copy->SetActive(true);
    m_SliceGO = ObjectRef<SceneObject>(copy);
    auto* renderer = copy->GetComponent<MeshRenderer>();
    if (const auto shared = MaterialOf(renderer))
    {
        // SetUV and SetTexture write to the renderer's shared material; without this copy a change
        // to one slice would show on the others too.
        auto material = std::make_shared<Material>(*shared);
        material->SetName("SliceMat");
        material->SetMainTexture(NewSliceTexture());
        renderer->SetSharedMaterial(material);
    }
}

SliceGO::~SliceGO()
{
    if (m_SliceGO)
    {
        OnRelease(true);
    }
}

MeshRenderer* SliceGO::GOMeshRender() const
{
    SceneObject* go = GO();
    return go != nullptr ? go->GetComponent<MeshRenderer>() : nullptr;
}

void SliceGO::SetInfo(bool _Activity, const std::string& _Name, Transform* _Parent, Vector3 _Position,
                      Quaternion _Rotation, Vector3 _Scale)
{
    SceneObject* go = GO();
    if (go == nullptr)
    {
        return;
    }
    if (auto* renderer = GOMeshRender())
    {
        // Only the renderer is switched; the object itself stays active, so showing a parked slice
        // again needs no more than this.
        renderer->SetEnabled(_Activity);
    }
    go->SetName(_Name);
    // False keeps the local values instead of the world placement; the lines below then set them
    // relative to the new parent.
    go->GetTransform().SetParent(_Parent, false);
    go->GetTransform().SetLocalPosition(_Position);
    go->GetTransform().SetLocalRotation(_Rotation);
    go->GetTransform().SetLocalScale(_Scale);
}

void SliceGO::SetUV(Vector2 _Scale, Vector2 _Offset)
{
    if (const auto material = MaterialOf(GOMeshRender()))
    {
        material->SetTextureScale(Material::MainTextureName, _Scale);
        material->SetTextureOffset(Material::MainTextureName, _Offset);
    }
}

void SliceGO::SetTexture(const std::shared_ptr<Shader>& _Shader, std::span<const uint8_t> ImgBytes)
{
    const auto material = MaterialOf(GOMeshRender());
    if (material == nullptr)
    {
        return;
    }
    // The template's shader was cleared, so a slice without one takes the given shader too.
    if (_Shader != nullptr &&
        (material->GetShader() == nullptr || material->GetShader()->Name() != _Shader->Name()))
    {
        material->SetShader(_Shader);
    }
    if (ImgBytes.empty())
    {
        return;
    }
    if (material->MainTexture() == nullptr)
    {
        material->SetMainTexture(NewSliceTexture());
    }
    const auto texture = material->MainTexture();
    if (texture == nullptr)
    {
        CorvaFramework::CDebug::LogError("地图图块Texture异常！NULL！");
        return;
    }
    // Nothing reads a slice's pixels back, so they are dropped once decoded; a picture that does not
    // decode is named in the engine log and the slice keeps its old look.
    ImageConversion::LoadImage(*texture, ImgBytes, true);
}

void SliceGO::OnRelease(bool _IsRelease)
{
    SceneObject* go = GO();
    if (_IsRelease)
    {
        if (const auto material = MaterialOf(GOMeshRender()))
        {
            // The material is reached through the object's renderer, so it has to be dealt with
            // before the object is destroyed.
            material->SetMainTexture(nullptr);
            Material::Destroy(material);
        }
        if (go != nullptr)
        {
            Object::DestroyImmediate(go);
        }
        // An empty reference tells the destructor that there is nothing left to release.
        m_SliceGO = {};
        return;
    }
    if (go == nullptr)
    {
        return;
    }
    if (auto* renderer = GOMeshRender())
    {
        renderer->SetEnabled(false);
    }
    go->SetName("SliceItem");
    // Detaching comes first: a parked slice must not be destroyed with its old parent, and
    // DontDestroyOnLoad works on root objects.
    go->GetTransform().SetParent(nullptr, false);
    go->GetTransform().SetLocalPosition(Vector3{});
    go->GetTransform().SetLocalRotation(Quaternion::identity());
    go->GetTransform().SetLocalScale(Vector3{1.0F, 1.0F, 1.0F});
    Object::DontDestroyOnLoad(go);
}

void SliceGO::DontDestroyOnLoad()
{
    if (SceneObject* go = GO())
    {
        go->GetTransform().SetParent(nullptr, false);
        Object::DontDestroyOnLoad(go);
    }
}

} // namespace CorvaGame
