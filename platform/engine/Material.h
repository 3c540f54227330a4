#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"

#include "platform/engine/Shader.h"
#include "platform/engine/Texture2D.h"

namespace Platform::Engine
{

// A named look that a graphic or renderer is drawn with (a grey material for disabled pictures, an
// effect's tinted shader). Nothing is drawn; the name, the shader's name and the named properties are
// what code, tests and dumps see. A property exists once it was set (the shader's own properties are
// set when the material is made). Copying makes an instance with the same properties.
class Material
{
public:
    explicit Material(std::string name, std::string shaderName = {})
        : m_name(std::move(name)), m_shaderName(std::move(shaderName))
    {
    }
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& ShaderName() const noexcept { return m_shaderName; }
    void SetShaderName(std::string name) { m_shaderName = std::move(name); }

    bool HasProperty(const std::string& name) const;
    // Reading a property the material does not have gives the zero value.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { m_colors[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 value) { m_offsets[name] = value; }

    // Textures by property; the main texture is "_MainTex". A texture's scale reads (1, 1) until set.
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture)
    {
        m_textures[name] = std::move(texture);
    }
    std::shared_ptr<Texture2D> MainTexture() const { return GetTexture(MainTextureName); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture)
    {
        SetTexture(MainTextureName, std::move(texture));
    }
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 value) { m_scales[name] = value; }
    // The shader's queue until set (2000, the geometry queue, without a shader); -1 goes back to it.
    int RenderQueue() const noexcept;
    void SetRenderQueue(int queue) noexcept { m_renderQueue = queue; }
    const std::shared_ptr<Shader>& GetShader() const noexcept { return m_shader; }
    // Also takes the shader's name.
    void SetShader(std::shared_ptr<Shader> shader);

    static constexpr const char* MainTextureName = "_MainTex";

    // A destroyed material stays readable for holders that kept it; renderers stop answering it.
    bool IsDestroyed() const noexcept { return m_destroyed; }
    static void Destroy(const std::shared_ptr<Material>& material)
    {
        if (material)
        {
            material->m_destroyed = true;
        }
    }

private:
    std::string m_name;
    std::string m_shaderName;
    std::map<std::string, Color> m_colors;
    std::map<std::string, float> m_floats;
    std::map<std::string, Vector2> m_offsets;
    bool m_destroyed = false;
    std::map<std::string, std::shared_ptr<Texture2D>> m_textures;
    std::map<std::string, Vector2> m_scales;
    std::shared_ptr<Shader> m_shader;
    int m_renderQueue = -1;
};

inline bool Material::HasProperty(const std::string& name) const
{
    return m_colors.count(name) != 0 || m_floats.count(name) != 0 || m_offsets.count(name) != 0 ||
           m_textures.count(name) != 0 || m_scales.count(name) != 0;
}

inline Color Material::GetColor(const std::string& name) const
{
    const auto found = m_colors.find(name);
    return found != m_colors.end() ? found->second : Color();
}

inline float Material::GetFloat(const std::string& name) const
{
    const auto found = m_floats.find(name);
    return found != m_floats.end() ? found->second : 0.0F;
}

inline Vector2 Material::GetTextureOffset(const std::string& name) const
{
    const auto found = m_offsets.find(name);
    return found != m_offsets.end() ? found->second : Vector2();
}

inline std::shared_ptr<Texture2D> Material::GetTexture(const std::string& name) const
{
    const auto found = m_textures.find(name);
    return found != m_textures.end() ? found->second : nullptr;
}

inline Vector2 Material::GetTextureScale(const std::string& name) const
{
    const auto found = m_scales.find(name);
    return found != m_scales.end() ? found->second : Vector2(1.0F, 1.0F);
}

inline int Material::RenderQueue() const noexcept
{
    if (m_renderQueue >= 0)
    {
        return m_renderQueue;
    }
    return m_shader ? m_shader->RenderQueue() : Shader::GeometryQueue;
}

inline void Material::SetShader(std::shared_ptr<Shader> shader)
{
    if (shader)
    {
        m_shaderName = shader->Name();
    }
    m_shader = std::move(shader);
}

} // namespace Platform::Engine
