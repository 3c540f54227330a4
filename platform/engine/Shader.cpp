/*
 * Turns a bundle's shader entry into a Shader and enters it by name in the rendering system's
 * table, where Find looks it up.
 */
#include "platform/engine/Shader.h"

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/RenderingSystem.h"

namespace Platform::Engine
{

std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    auto& shaders = detail::Rendering().shaders;
    const auto found = shaders.find(name);
    if (found == shaders.end())
    {
        // The name is cut to 128 characters so that a bad one cannot flood the log.
        EngineLog::LogError("Shader.Find: no loaded bundle made a shader named '" + name.substr(0, 128) +
                            "'");
        return nullptr;
    }
    return found->second;
}

std::shared_ptr<Shader> Shader::FromAsset(const BundleAsset& asset)
{
    std::string name(asset.Name());
    // The settings reader is shared with animation clips and also fills in a length, which a
    // shader does not use.
    float unusedLength = 0;
    float queue = static_cast<float>(GeometryQueue);
    ReadClipSettings("Shader", name, unusedLength, asset.Text(),
                     [&queue](std::string_view key, std::string_view value)
                     { return key == "renderQueue" && ReadSettingNumber(value, 5000.0F, queue); });
    auto shader = std::make_shared<Shader>(std::move(name), static_cast<int>(queue));
    if (EngineInstance::Current() != nullptr)
    {
        // Keyed by the shader's own name, because the local one was moved from above.
        detail::Rendering().shaders[shader->Name()] = shader;
    }
    return shader;
}

} // namespace Platform::Engine
