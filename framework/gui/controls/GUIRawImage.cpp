/*
 * Runs a preview from model name to picture. Writing the prefab name creates the model child;
 * visibility then drives EnqueueRender and DequeueRender, which claim or free an entry in a
 * class-wide layer table and take or give back that layer's camera. The culling mask member ties a
 * control to its camera: 0 means none, and it has to stay set until ReleaseCam has read it. Camera
 * settings come as text, applied while a camera exists and replayed when rendering starts. The
 * layer table and camera map are shared by all controls and used without a lock, so calls belong
 * on one thread.
 */
#include "framework/gui/controls/GUIRawImage.h"

#include "framework/gui/controls/CameraRef.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/controls/PreviewMaterials.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SpriteMeshComponent.h"
#include "platform/runtime/NumberText.h"

#include <algorithm>
#include <map>
#include <vector>

namespace CorvaFramework
{

using Platform::Engine::SceneObject;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

constexpr const char* kShaderNames[] = {"Mobile/Particles/Additive", "Mobile/Particles/Alpha Blended",
                                        "Customer/RoleAlpha", "Sprites/Default"};

// Strips spaces and tabs only; text made of nothing else gives an empty string. Once a first
// character is found, a last one exists too, so the second search needs no check.
std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Split(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is closed as well. Empty parts are kept:
    // "a,,b" gives three parts, and empty text gives one empty part.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i == text.size() || text[i] == ',')
        {
            parts.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

// The camera data text: "(x,y,z),(x,y,z,w),orthographic,far,near,orthographicSize,fieldOfView". A group
// is the numbers inside its parentheses; the five plain items follow the groups.
struct CameraDataRecord
{
    std::vector<float> position;
    std::vector<float> rotation;
    std::vector<std::string> items;
};

// Parts that do not parse are dropped, so the result can be shorter than the group: "1,x,3" gives
// two numbers, and the size checks in ApplyCameraData then ignore that group.
std::vector<float> Numbers(std::string_view group)
{
    std::vector<float> numbers;
    for (const std::string& part : Split(group))
    {
        float value = 0.0f;
        if (Platform::Runtime::TryParse(part, value))
        {
            numbers.push_back(value);
        }
    }
    return numbers;
}

// Cuts the groups out and splits what is left. "(0,1,-5),(0,0,0,1),true,100,0.3,2,60" leaves
// ",,true,100,0.3,2,60" after the groups; the two empty parts are the commas behind the groups and
// are dropped, so "true" becomes item 0 and "60" item 4.
CameraDataRecord ReadCameraData(std::string_view text)
{
    CameraDataRecord record;
    std::vector<std::vector<float>> groups;
    std::string rest;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '(')
        {
            const auto close = text.find(')', i);
            // A group that is never closed ends the reading: the text from that parenthesis on is
            // dropped, while groups and items read before it still count.
            if (close == std::string_view::npos)
            {
                break;
            }
            groups.push_back(Numbers(text.substr(i + 1, close - i - 1)));
            i = close + 1;
            continue;
        }
        rest.push_back(text[i]);
        ++i;
    }
    if (!groups.empty())
    {
        record.position = groups[0];
    }
    if (groups.size() > 1)
    {
        record.rotation = groups[1];
    }
    for (std::string& item : Split(rest))
    {
        // Blank parts are dropped wherever they stand, so an item cannot be left blank to skip it:
        // the items behind it would move up one place.
        if (!item.empty())
        {
            record.items.push_back(std::move(item));
        }
    }
    return record;
}
} // namespace

// --- class-wide state ---

struct GUIRawImage::State
{
    // The order of the entries is the order in which layers are handed out, and each guid is
    // compared with GUIRawImage::Guid.
    std::array<std::pair<eLayer, uint64_t>, 4> rawDic{
        {{eLayer::RoleImage, 0}, {eLayer::RoleImage2, 0}, {eLayer::RoleImage3, 0}, {eLayer::RoleImage4, 0}}};
    // A layer has an entry here only while its camera is referenced; ReleaseCam erases the entry
    // once the count reaches zero.
    std::map<eLayer, std::shared_ptr<CorvaFramework::CameraRef>> CamDic;
};

GUIRawImage::State& GUIRawImage::Shared()
{
    // Built on the first call, so it does not depend on the initialization order of other static
    // objects.
    static State state;
    return state;
}

const std::array<std::pair<eLayer, uint64_t>, 4>& GUIRawImage::rawDic()
{
    return Shared().rawDic;
}

const std::map<eLayer, std::shared_ptr<CameraRef>>& GUIRawImage::CamDic()
{
    return Shared().CamDic;
}

void GUIRawImage::ResetClassState()
{
    State& state = Shared();
    for (auto& entry : state.rawDic)
    {
        entry.second = 0;
    }
    // The map is emptied before the first Release, so no lookup can find a camera that is being
    // taken down. Each camera is released until its count is zero, however many controls held it.
    auto cameras = std::move(state.CamDic);
    state.CamDic.clear();
    for (auto& [layer, camera] : cameras)
    {
        (void)layer;
        while (camera->RefCount() > 0)
        {
            camera->Release();
        }
    }
}

// --- creation ---

int32_t GUIRawImage::TextureEdge(int32_t lv)
{
    switch (lv)
    {
    case 1:
        return 256;
    case 2:
        return 512;
    case 3:
        return 1024;
    case 4:
        return 2048;
    default:
        return ImgSize;
    }
}

std::shared_ptr<GUIRawImage> GUIRawImage::CreateRawImage(bool isAnimation, const std::string& key,
                                                         const std::string& PrefabName, int32_t x, int32_t y,
                                                         const ElementPtr& parent, int32_t lv, bool autoDepth,
                                                         int32_t w, int32_t h)
{
    const int32_t edge = TextureEdge(lv);
    // Only 0 by 0 takes the texture edge, so level 3 gives a control of 1024 by 1024. A control of
    // 300 by 200 at level 3 keeps its size but still gets 1024 as its texture size below.
    if (w == 0 && h == 0)
    {
        w = edge;
        h = edge;
    }
    auto raw = UIElement::Create<GUIRawImage>(key, parent, x, y, w, h, autoDepth);
    // The prefab name has to be written last: its change handler creates the model child at once
    // and passes on the IsAnimation value it finds then.
    raw->IsAnimation(isAnimation);
    raw->imgSize(edge);
    raw->SetMember(EnumPrefabName, SValue(PrefabName));
    return raw;
}

// Needs a shared_ptr that still owns the element, since shared_from_this throws without one.
// OnDestroy uses it too and therefore cannot be run from a destructor.
std::shared_ptr<GUIRawImage> GUIRawImage::Self()
{
    return std::static_pointer_cast<GUIRawImage>(shared_from_this());
}

// --- properties ---

UIElement::Vector3 GUIRawImage::ModleRotation() const
{
    return GetMember(EnumPrefabRotation).ToVector3();
}
void GUIRawImage::ModleRotation(Vector3 value)
{
    SetMember(EnumPrefabRotation, SValue(value));
    if (const auto child = Prefab())
    {
        child->ModleRotation(value);
    }
}
bool GUIRawImage::IsAnimation() const
{
    return GetMember(EnumIsAnimation).ToBoolean();
}
void GUIRawImage::IsAnimation(bool value)
{
    SetMember(EnumIsAnimation, SValue(value));
}
std::string GUIRawImage::CameraData() const
{
    return GetMemberString(EnumCameraData).value_or("");
}
void GUIRawImage::CameraData(const std::optional<std::string>& value)
{
    SetMember(EnumCameraData, SValue(value));
}
int32_t GUIRawImage::CameraCullingMask() const
{
    return GetMember(eUIMember::rawImage_CameraCullingMask).ToInt32();
}
std::string GUIRawImage::AnimationName() const
{
    return GetMemberString(EnumAnimationName).value_or("");
}
void GUIRawImage::AnimationName(const std::string& value)
{
    SetMember(EnumAnimationName, SValue(value));
}
std::string GUIRawImage::PrefabName() const
{
    return GetMemberString(EnumPrefabName).value_or("");
}

// The child is held by guid and looked up on each call, so this control does not keep it alive
// through that link. Callers must test for null, which also covers an empty or unreadable guid and
// a child already destroyed.
std::shared_ptr<GUIRawImageChild> GUIRawImage::Prefab() const
{
    uint64_t guid = 0;
    if (prefabGuid.empty() || !Platform::Runtime::TryParse(prefabGuid, guid))
    {
        return nullptr;
    }
    // The element table the GUI's lookup by guid reads; it answers also before the GUI module is up.
    const auto found = Elements().find(guid);
    if (found == Elements().end())
    {
        return nullptr;
    }
    auto child = std::dynamic_pointer_cast<GUIRawImageChild>(found->second);
    return child && !child->IsDestroy() ? child : nullptr;
}

// Null clears the link. IsInitialize comes after the guid is stored because isInitializeCheck
// looks the child up through it.
void GUIRawImage::Prefab(const std::shared_ptr<GUIRawImageChild>& child)
{
    prefabGuid = child ? child->GetGuid() : std::string();
    IsInitialize(true);
}

Platform::Engine::Animation* GUIRawImage::Animation() const
{
    const auto child = Prefab();
    const auto model = child ? child->Prefab() : nullptr;
    SceneObject* object = model ? model->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::Animation>() : nullptr;
}

std::shared_ptr<CGameObject> GUIRawImage::RootCG() const
{
    return GetMemberObject<CGameObject>(EnumRoot);
}

SceneObject* GUIRawImage::RootObj() const
{
    const auto root = RootCG();
    return root ? root->Go() : nullptr;
}

Platform::Engine::RawImage* GUIRawImage::RawImage() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::RawImage>() : nullptr;
}

bool GUIRawImage::GOActive() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr && object->ActiveInHierarchy();
}

std::shared_ptr<CameraRef> GUIRawImage::CameraRef() const
{
    // The mask is used, not the layer table, so a control whose layer was taken over still finds
    // the camera it holds a reference to. Mask 0 names no layer and is answered before the
    // conversion.
    const int32_t mask = CameraCullingMask();
    if (mask == 0)
    {
        return nullptr;
    }
    const auto found = Shared().CamDic.find(LayerModule::MaskToLayer(mask));
    return found != Shared().CamDic.end() ? found->second : nullptr;
}

Platform::Engine::Camera* GUIRawImage::Camera() const
{
    const auto camera = CameraRef();
    return camera ? camera->CameraComponent() : nullptr;
}

bool GUIRawImage::Visible() const
{
    // Before initialization this answers the requested visibility, afterwards the applied one.
    return IsInitialize() ? m_IsVisable : ExpectVisible();
}

void GUIRawImage::Visible(bool value)
{
    // Unlike a plain element, every write is applied: a hidden window may have taken the layer away.
    ExpectVisible(value);
    // A request made before initialization is remembered but shown as hidden: Visible(true) then
    // calls OnVisible(false), while the getter still answers true. The event switch below gets the
    // requested value, not the applied one.
    const bool shown = IsInitialize() && value;
    OnVisible(shown);
    m_IsVisable = shown;
    if (m_EventTriggerSwitch)
    {
        m_EventTriggerSwitch(value);
    }
}

// --- operations ---

void GUIRawImage::AddToCamera()
{
    EnqueueRender(Self());
}

// The layer is chosen by EnqueueRender from the free ones; the argument has no influence on it.
void GUIRawImage::AddCameraCullingMask(eLayer)
{
    EnqueueRender(Self());
}

void GUIRawImage::SetPrefabLossyScale(float size)
{
    if (const auto child = Prefab())
    {
        child->SetPrefabLossyScale(size);
    }
}

void GUIRawImage::CacheAnimation(const std::string& animationName)
{
    if (const auto child = Prefab())
    {
        child->CacheAnimation(animationName);
    }
}

void GUIRawImage::ReplaceWeapon(int32_t weaponId, int32_t move, int32_t roleModelId, int64_t effectId)
{
    if (const auto child = Prefab())
    {
        child->ReplaceWeapon(weaponId, move, roleModelId, effectId);
    }
}

void GUIRawImage::UpdateRoleParticleEffect(const std::string& _EffectDatas)
{
    if (const auto child = Prefab())
    {
        child->UpdateRoleParticleEffect(_EffectDatas);
    }
}

void GUIRawImage::RefreshDyeSkin(uint32_t planId1, uint32_t planId2)
{
    if (const auto child = Prefab())
    {
        child->RefreshDyeSkin(planId1, planId2);
    }
}

void GUIRawImage::RefreshWingById(int32_t wingId)
{
    if (const auto child = Prefab())
    {
        child->RefreshWingById(wingId);
    }
}

void GUIRawImage::RefreshWingUpgradeEffect(int32_t gradeNum)
{
    if (const auto child = Prefab())
    {
        child->RefreshWingUpgradeEffect(gradeNum);
    }
}

// Answers true with or without a model child; the drag only turns a child that exists.
bool GUIRawImage::OnDrag(const Boxed& key, const Platform::Engine::BaseEventData* eventData)
{
    if (const auto child = Prefab())
    {
        child->Rotate(key, eventData);
    }
    return true;
}

bool GUIRawImage::OnPointerClick(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return true;
}

void GUIRawImage::AutoSize()
{
    if (auto* raw = RawImage())
    {
        raw->SetNativeSize();
    }
}

void GUIRawImage::CollectEventMethods()
{
    UIElement::CollectEventMethods();
    DeclareEventMethod("OnDrag", [this](const Boxed& key, const Platform::Engine::BaseEventData* data)
                       { return OnDrag(key, data); });
    DeclareEventMethod("OnPointerClick", [this](const Boxed& key, const Platform::Engine::BaseEventData* data)
                       { return OnPointerClick(key, data); });
}

// --- rendering ---

void GUIRawImage::EnqueueRender(const std::shared_ptr<GUIRawImage>& raw)
{
    if (!raw)
    {
        return;
    }
    // Layers of owners that are no longer active in the hierarchy are freed first, so that hidden
    // previews do not use up the four places.
    CheckRawDic();
    auto& layers = Shared().rawDic;
    const uint64_t guid = raw->Guid();
    // A control that already owns a layer keeps it and takes no second camera reference, so
    // repeated calls do not raise the count.
    if (std::any_of(layers.begin(), layers.end(), [guid](const auto& entry) { return entry.second == guid; }))
    {
        return;
    }
    if (raw->CameraCullingMask() != 0)
    {
        // Its layer was taken over: the reference it still holds there goes before it takes another.
        raw->ReleaseCam();
    }
    // The first free entry wins: with RoleImage and RoleImage3 owned, the next control gets
    // RoleImage2.
    auto free =
        std::find_if(layers.begin(), layers.end(), [](const auto& entry) { return entry.second == 0; });
    if (free == layers.end())
    {
        // The earlier owner is not told; both then share the first layer and its camera until the earlier
        // one stops rendering and gives its reference back.
        CDebug::LogError("create to more rawimage ");
        layers.front().second = 0;
        free = layers.begin();
    }
    free->second = guid;
    const eLayer layer = free->first;
    // The mask is written before the camera settings below, because Camera() finds the camera
    // through it.
    raw->SetMember(eUIMember::rawImage_CameraCullingMask, SValue(LayerModule::LayerToMask(layer)));
    raw->CreateCam(layer);
    // Writing the stored text onto itself is no empty step: it runs ApplyCameraData again, now
    // that the layer has a camera. Text set while the control was not rendering was only stored.
    raw->CameraData(raw->CameraData());
    // Works on a copy, so the loop stays valid even if a layer change alters the child list. Only
    // model children move to the preview layer; other children keep theirs.
    const std::vector<ElementPtr> children = raw->Childrens().Items();
    for (const ElementPtr& child : children)
    {
        if (dynamic_cast<GUIRawImageChild*>(child.get()) != nullptr)
        {
            child->Layer(layer);
        }
    }
    if (const auto root = raw->RootCG())
    {
        root->Active(true);
    }
    raw->IsInitialize(true);
}

// Can be called repeatedly: a control that owns no layer and has mask 0 is left as it is, so the
// camera count drops once per claim.
void GUIRawImage::DequeueRender(const std::shared_ptr<GUIRawImage>& raw)
{
    if (!raw)
    {
        return;
    }
    auto& layers = Shared().rawDic;
    const uint64_t guid = raw->Guid();
    const auto owned = std::find_if(layers.begin(), layers.end(),
                                    [guid](const auto& entry) { return entry.second == guid; });
    if (owned == layers.end())
    {
        // An owner whose layer was taken over still holds a camera reference by its mask.
        if (raw->CameraCullingMask() != 0)
        {
            raw->ReleaseCam();
            raw->SetMember(eUIMember::rawImage_CameraCullingMask, SValue(0));
            if (const auto root = raw->RootCG())
            {
                root->Active(false);
            }
        }
        return;
    }
    owned->second = 0;
    // The mask may be reset only after this call, which uses it to find the camera; with 0 already
    // written the reference would never be given back.
    raw->ReleaseCam();
    raw->SetMember(eUIMember::rawImage_CameraCullingMask, SValue(0));
    if (const auto root = raw->RootCG())
    {
        root->Active(false);
    }
}

void GUIRawImage::CheckRawDic()
{
    // Owners are collected first and dequeued afterwards, because DequeueRender writes to the
    // table the loop is reading. The shared pointers also keep the controls alive until then.
    std::vector<std::shared_ptr<GUIRawImage>> stale;
    const auto& elements = Elements();
    for (const auto& [layer, guid] : Shared().rawDic)
    {
        (void)layer;
        const auto found = guid != 0 ? elements.find(guid) : elements.end();
        if (found == elements.end())
        {
            continue;
        }
        auto raw = std::dynamic_pointer_cast<GUIRawImage>(found->second);
        if (raw && !raw->GOActive())
        {
            stale.push_back(std::move(raw));
        }
    }
    for (const auto& raw : stale)
    {
        DequeueRender(raw);
    }
}

// The first control on a layer creates its camera and later ones add a reference, each passing its
// own texture size. The map entry must exist before the image part below, which reads the camera
// with at().
void GUIRawImage::CreateCam(eLayer layer)
{
    auto& cameras = Shared().CamDic;
    if (const auto found = cameras.find(layer); found != cameras.end())
    {
        found->second->AddRef(m_imgSize);
    }
    else
    {
        cameras.emplace(layer, std::make_shared<CorvaFramework::CameraRef>(layer, m_imgSize));
    }
    if (auto* raw = RawImage())
    {
        raw->SetEnabled(true);
        const auto* camera = cameras.at(layer)->CameraComponent();
        raw->SetRenderTarget(camera != nullptr ? camera->TargetTexture() : nullptr);
    }
}

void GUIRawImage::ReleaseCam()
{
    const int32_t mask = CameraCullingMask();
    auto& cameras = Shared().CamDic;
    const auto found = mask != 0 ? cameras.find(LayerModule::MaskToLayer(mask)) : cameras.end();
    if (found != cameras.end())
    {
        // This copy of the pointer keeps the camera object alive while its map entry is erased.
        const auto camera = found->second;
        camera->Release();
        if (camera->RefCount() <= 0)
        {
            cameras.erase(found);
        }
    }
    // The image is blanked even if the camera lives on for another control, since this one no
    // longer has a claim to its texture.
    if (auto* raw = RawImage())
    {
        raw->SetRenderTarget(nullptr);
        raw->SetTexture(nullptr);
        raw->SetEnabled(false);
    }
}

// Does nothing without a camera or with empty text. The camera belongs to the layer, so the
// settings hold for every control sharing it.
void GUIRawImage::ApplyCameraData(const std::string& text)
{
    auto* camera = Camera();
    if (camera == nullptr || text.empty())
    {
        return;
    }
    const CameraDataRecord record = ReadCameraData(text);
    auto& transform = camera->GetSceneObject().GetTransform();
    // A group counts only with its exact number of values, 3 here and 4 for the rotation;
    // otherwise the camera keeps what it had. The position is local, while the rotation is set
    // through SetRotation.
    if (record.position.size() == 3)
    {
        transform.SetLocalPosition(Vector3(record.position[0], record.position[1], record.position[2]));
    }
    if (record.rotation.size() == 4)
    {
        transform.SetRotation(
            Quaternion(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]));
    }
    // The target changes only if the item exists and parses. Items "true,100" therefore set the
    // far plane to 100 and leave near plane, orthographic size and field of view alone.
    const auto number = [&record](std::size_t index, float& target)
    {
        float value = 0.0f;
        if (index < record.items.size() && Platform::Runtime::TryParse(record.items[index], value))
        {
            target = value;
        }
    };
    // Items after the groups: orthographic, far, near, orthographic size, field of view.
    number(1, camera->farClipPlane);
    number(2, camera->nearClipPlane);
    if (!record.items.empty())
    {
        bool orthographic = false;
        if (Platform::Runtime::ReadBoolean(record.items[0], orthographic))
        {
            camera->orthographic = orthographic;
        }
    }
    number(3, camera->orthographicSize);
    number(4, camera->fieldOfView);
    if (auto* raw = RawImage())
    {
        raw->SetEnabled(true);
    }
}

// --- shaders ---

std::string GUIRawImage::GetReplaceShaderName(const std::string& name)
{
    // Only exact matches are replaced: "Sprites/Default" becomes "Sprites/Default/Raw". That
    // result is not in the table, so running the replacement twice adds no second suffix. An empty
    // answer means the shader stays.
    for (const char* shader : kShaderNames)
    {
        if (name == shader)
        {
            return name + "/Raw";
        }
    }
    return {};
}

void GUIRawImage::ReplaceShader(Platform::Engine::Material* material)
{
    if (material == nullptr)
    {
        return;
    }
    const std::string replacement = GetReplaceShaderName(material->ShaderName());
    if (!replacement.empty())
    {
        material->SetShaderName(replacement);
    }
}

void GUIRawImage::ReplaceShader(SceneObject* go)
{
    ForEachPreviewMaterial(go, [](Platform::Engine::Material* material) { ReplaceShader(material); });
}

// --- element overrides ---

bool GUIRawImage::isInitializeCheck() const
{
    // An animation preview is ready once its image has both material and texture; a model preview
    // is ready as soon as its child can be found.
    if (IsAnimation())
    {
        const auto* raw = RawImage();
        return raw != nullptr && raw->GetMaterial() != nullptr && raw->HasTexture();
    }
    return Prefab() != nullptr;
}

void GUIRawImage::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    // The main object comes first, because RawImage() finds the component through it. The root is
    // a separate object, so models can hang outside the image's own hierarchy.
    MainGo(CGameObject::Create(Key(), nullptr, true));
    MainGo()->Go()->AddComponent<Platform::Engine::RawImage>();
    const auto root = CGameObject::Create(Key());
    root->DontDestroyOnLoad();
    SetMemberObject(EnumRoot, AsObject(root));
    SetMember(eUIMember::rawImage_CameraCullingMask, SValue(0));
    // The answer arrives in OnResoure, which accepts it by comparing against this same id text.
    LoadResoure(std::to_string(MatName::RawMat()));
    // The image stays disabled until CreateCam gives it a render target.
    RawImage()->SetEnabled(false);
}

void GUIRawImage::OnDestroy()
{
    if (auto* raw = RawImage())
    {
        // The image lets go of the material before the asset behind it is unloaded.
        raw->SetMaterial(nullptr);
        raw->SetTexture(nullptr);
        raw->SetRenderTarget(nullptr);
    }
    UnLoadResource(m_MatAsset);
    m_MatAsset.reset();
    // Must run before the base class clean-up, since it still needs the mask, the root and the
    // image.
    DequeueRender(Self());
    AnimationName("");
    // The change handler ignores an empty name, so this clears the member without creating a
    // child.
    SetMember(EnumPrefabName, SValue(std::string()));
    UIElement::OnDestroy();
}

void GUIRawImage::AddChild(const ElementPtr& child)
{
    if (dynamic_cast<GUIRawImageChild*>(child.get()) == nullptr)
    {
        UIElement::AddChild(child);
        return;
    }
    // A model child without a main object could not be hung under the root, so it is destroyed
    // instead of being listed.
    if (!child->MainGo())
    {
        CDebug::LogError("child 没有实例化");
        child->Destroy();
        return;
    }
    UIElement::AddChild(child);
    if (const auto root = RootCG())
    {
        // Set after the base call, so that the root is the parent that remains.
        child->MainGo()->SetParent(root);
    }
}

void GUIRawImage::OnVisible(bool value)
{
    UIElement::OnVisible(value);
    // Without a root the control has nothing to render, so no layer is claimed or freed.
    if (RootCG())
    {
        if (value)
        {
            EnqueueRender(Self());
        }
        else
        {
            DequeueRender(Self());
        }
    }
    if (value)
    {
        // One shared camera serves one texture at a time: the control shown last gets it.
        if (const auto camera = CameraRef())
        {
            camera->UseTexture(m_imgSize);
        }
    }
}

void GUIRawImage::OnResoure(const std::string& key, const EngineAsset& instance)
{
    // An answer can come after the control was destroyed; storing the asset then would keep it
    // loaded, as OnDestroy has already released its own.
    if (IsDestroy() || key != std::to_string(MatName::RawMat()))
    {
        return;
    }
    if (instance && instance->Kind() == Platform::Engine::AssetKind::Material)
    {
        // The asset held so far is released before the field is overwritten, as its handle would
        // be lost otherwise.
        UnLoadResource(m_MatAsset);
        m_MatAsset = instance;
        // A material asset's text names its shader.
        auto material =
            std::make_shared<Platform::Engine::Material>(instance->Name(), std::string(instance->Text()));
        ReplaceShader(material.get());
        if (auto* raw = RawImage())
        {
            raw->SetMaterial(std::move(material));
        }
    }
    IsInitialize(true);
}

bool GUIRawImage::OnSetMember(int32_t key, SValue& value)
{
    // Applied on the way in, before the base class handles the write; the base class alone decides
    // the returned result.
    if (key == EnumCameraData)
    {
        ApplyCameraData(value.ToString());
    }
    return UIElement::OnSetMember(key, value);
}

// Passes stored values on to the child or the camera. Animation name and rotation written before a
// child exists stay in their members only.
void GUIRawImage::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    if (key == EnumAnimationName)
    {
        if (const auto child = Prefab())
        {
            child->AnimationName(value.ToString());
        }
    }
    else if (key == EnumPrefabRotation)
    {
        if (const auto child = Prefab())
        {
            child->ModleRotation(value.ToVector3());
        }
    }
    else if (key == EnumPrefabName)
    {
        const std::string name = value.ToString();
        if (!name.empty())
        {
            Prefab(GUIRawImageChild::CreateRawImageChild(IsAnimation(), Key(), name, 0, 0, Self()));
        }
    }
    else if (key == Id(eUIMember::rawImage_CameraCullingMask))
    {
        // Camera() reads the mask member itself, so with the member at 0 it answers null, and a
        // camera still shared with another control keeps its culling mask.
        if (auto* camera = Camera())
        {
            camera->SetCullingMask(value.ToInt32());
        }
    }
}

} // namespace CorvaFramework
