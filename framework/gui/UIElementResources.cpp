// An element's sprites, resources, fonts and user data.

#include "framework/base/ClassStatic.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/UIElement.h"
#include "framework/log/CDebug.h"
#include "framework/resource/ResourceUtility.h"
#include "platform/engine/AssetBundle.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_framework.h"

#include <algorithm>
#include <string>

namespace CorvaFramework
{

namespace
{

struct ResourceState
{
    std::map<int32_t, EngineAsset> staticRes;
    uint64_t grayMat = 0;
    uint64_t grayFontMat = 0;
    uint64_t rawMat = 0;
};

ResourceState& Resources()
{
    return ClassStatic<ResourceState>();
}

// A key of 0 is read from the framework settings row each time, until a read finds a value.
uint64_t ReadMaterialKey(uint64_t& stored, const char* row)
{
    if (stored != 0)
    {
        return stored;
    }
    const auto setting = FrameworkGlobalConfigDataPool::Instance().Get(row);
    if (!setting)
    {
        CDebug::LogError("Material setting {0} is missing", row);
        return 0;
    }
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(setting->Value, value))
    {
        CDebug::LogError("Material setting {0} is not a resource key: {1}", row, setting->Value);
        return 0;
    }
    stored = value;
    return stored;
}

bool IsSharedInstance(const EngineAsset& object)
{
    const auto& shared = Resources().staticRes;
    return std::any_of(shared.begin(), shared.end(),
                       [&object](const auto& entry) { return entry.second == object; });
}

} // namespace

uint64_t UIElement::MatName::GrayMat()
{
    return ReadMaterialKey(Resources().grayMat, "GrayMat");
}
void UIElement::MatName::GrayMat(uint64_t value)
{
    Resources().grayMat = value;
}
uint64_t UIElement::MatName::GrayFontMat()
{
    return ReadMaterialKey(Resources().grayFontMat, "GrayFontMat");
}
void UIElement::MatName::GrayFontMat(uint64_t value)
{
    Resources().grayFontMat = value;
}
uint64_t UIElement::MatName::RawMat()
{
    return ReadMaterialKey(Resources().rawMat, "RawMat");
}
void UIElement::MatName::RawMat(uint64_t value)
{
    Resources().rawMat = value;
}

std::map<int32_t, EngineAsset>& UIElement::staticRes()
{
    return Resources().staticRes;
}

// --- sprites ---

bool UIElement::LoadSprite(const std::string& name)
{
    const ElementPtr self = weak_from_this().lock();
    return self != nullptr && GUISpriteManager::Instance().LoadSprite(name, self);
}

void UIElement::OnLoadSprite(const std::string& name, const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    if (IsDestroy())
    {
        GUISpriteManager::Instance().UnLoadSprite(name, this);
        return;
    }
    m_SpriteNames.push_back(name);
    if (sprite)
    {
        m_SpriteLoadErrorNames.erase(name);
    }
    else
    {
        m_SpriteLoadErrorNames.insert(name);
    }
    OnResoureSprite(name, sprite);
}

// --- resources ---

bool UIElement::LoadResoure(const std::string& key)
{
    const int32_t resourceKey = Platform::Runtime::Parse<int32_t>(key);
    if (const auto shared = staticRes().find(resourceKey); shared != staticRes().end() && shared->second)
    {
        OnResoure(key, shared->second);
        return true;
    }
    const ElementPtr self = weak_from_this().lock();
    return self != nullptr && GUISpriteManager::Instance().LoadResource(resourceKey, self);
}

bool UIElement::LoadTex(const std::string& key)
{
    int32_t resourceKey = 0;
    if (!Platform::Runtime::TryParse(key, resourceKey))
    {
        CDebug::LogWarning("loadtex name error {0}", key);
        return false;
    }
    if (const auto shared = staticRes().find(resourceKey); shared != staticRes().end() && shared->second)
    {
        OnResoure(key, shared->second);
        return true;
    }
    auto& textures = GUISpriteManager::Instance().TexDic();
    if (const auto texture = textures.find(resourceKey); texture != textures.end())
    {
        const std::shared_ptr<Platform::Engine::Texture2D> kept = texture->second;
        OnResoure(key, kept);
        return true;
    }
    const ElementPtr self = weak_from_this().lock();
    return self != nullptr && GUISpriteManager::Instance().LoadResource(resourceKey, self);
}

void UIElement::OnLoadResoure(int32_t key, Asset& asset)
{
    if (IsDestroy())
    {
        return;
    }
    if (asset.IsInvalid())
    {
        CDebug::LogError("LoadResoure Err : {0}", asset.Key());
        return;
    }
    EngineAsset instance;
    auto& shared = staticRes();
    if (const auto entry = shared.find(key); entry == shared.end())
    {
        instance = asset.Instantiate();
    }
    else if (!entry->second)
    {
        instance = asset.Instantiate();
        entry->second = instance;
    }
    else
    {
        instance = entry->second;
    }
    if (instance)
    {
        // One entry per instance, also when two loads of one shared key answer the same instance.
        m_ResoureNames.Set(instance->GetInstanceID(), key);
    }
    if (IsDestroy())
    {
        UnLoadResource(instance);
    }
    else if (!instance)
    {
        CDebug::Log("{0} resources Potter creation failure of resource {1} . ", Key(), key);
    }
    else
    {
        OnResoure(std::to_string(key), instance);
    }
}

bool UIElement::IsStaticResKey(int32_t key) const
{
    return staticRes().count(key) != 0;
}

void UIElement::UnLoadResource(EngineAsset& object)
{
    if (!object || !m_ResoureNames.Remove(object->GetInstanceID()))
    {
        return;
    }
    if (!IsSharedInstance(object))
    {
        GUISpriteManager::Instance().UnLoadResource(object);
    }
}

void UIElement::UnLoadTex(EngineAsset& object)
{
    if (!object || object->Kind() != Platform::Engine::AssetKind::Texture)
    {
        CDebug::LogWarning("Free obj is not tex ");
        return;
    }
    UnLoadResource(object);
}

// --- fonts ---

std::string UIElement::GetFontResKey(const std::string& fontName) const
{
    const auto row = FontFileDataPool::Instance().Get(fontName);
    return row ? std::to_string(row->ResKey) : std::string();
}

bool UIElement::IsFontType(const std::string& key) const
{
    return ResourceUtility::IsAssetType(Platform::Runtime::Parse<int32_t>(key), AssetType::Font);
}

// --- user data ---

void UIElement::SetData(const std::string& key, const std::string& value)
{
    m_UserData[key] = value;
}
void UIElement::SetData(const std::string& key, uint64_t value)
{
    m_UserData[key] = std::to_string(value);
}
void UIElement::SetData(const std::string& key, int32_t value)
{
    m_UserData[key] = std::to_string(value);
}
void UIElement::SetData(const std::string& key, uint16_t value)
{
    m_UserData[key] = std::to_string(value);
}

std::string UIElement::GetData(const std::string& key) const
{
    const auto found = m_UserData.find(key);
    return found != m_UserData.end() ? found->second : std::string();
}

} // namespace CorvaFramework
