#pragma once

#include <string>

namespace Platform::Engine
{

// A named look that a graphic can be drawn with instead of its default one (a grey material for disabled
// pictures). Nothing is drawn; the name is what tests and dumps see.
class Material
{
public:
    explicit Material(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const noexcept { return m_name; }

private:
    std::string m_name;
};

} // namespace Platform::Engine
