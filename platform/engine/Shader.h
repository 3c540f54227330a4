#pragma once

#include <memory>
#include <string>

namespace Platform::Engine
{

class BundleAsset;

// A shader made from a bundle's shader entry. Nothing is drawn: its name and render queue are what
// materials, code and tests see. Shaders are known by name to the current engine from the moment their
// entry is loaded out of a bundle (or made with FromAsset) until the engine goes. Main thread.
class Shader
{
public:
    static constexpr int GeometryQueue = 2000;

    Shader(std::string name, int renderQueue) : m_name(std::move(name)), m_renderQueue(renderQueue) {}

    const std::string& Name() const noexcept { return m_name; }
    int RenderQueue() const noexcept { return m_renderQueue; }

    // The shader a loaded bundle made under that name; null with one log line when none did.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Reads the entry's text, one "key=value" a line: name (default: the entry's name) and renderQueue
    // (0..5000); registers the shader with the current engine (replacing one of the same name) when an
    // engine runs. Unreadable settings are logged and left at their defaults.
    static std::shared_ptr<Shader> FromAsset(const BundleAsset& asset);

private:
    std::string m_name;
    int m_renderQueue;
};

} // namespace Platform::Engine
