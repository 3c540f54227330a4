#pragma once
// Fonts for GUI tests: the font-table row and the bundle row that name a font, and text-element services
// that answer every font load at once, as a loaded font does.

#include "framework/gui/GUILabel.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/serialization/AssetType.h"
#include "platform/engine/Font.h"
#include "tables/settings_framework.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaTest
{

// The font `name` in the font table, its resource key a bundle row of the font kind.
inline void AddFontRows(const std::string& name = "system", int32_t key = 9001)
{
    auto font = std::make_shared<FontFile>();
    font->font = name;
    font->ResKey = key;
    FontFileDataPool::Instance().Add(font->font, font);
    auto bundle = std::make_shared<BundleInfo>();
    bundle->Key = key;
    bundle->Type = CorvaFramework::AssetType::Font;
    BundleInfoDataPool::Instance().Add(bundle->Key, bundle);
}

inline void ClearFontRows()
{
    FontFileDataPool::Instance().Clear();
    BundleInfoDataPool::Instance().Clear();
}

class InstantFonts final : public CorvaFramework::ITextElementServices
{
public:
    void LoadResoure(CorvaFramework::UIElement& element, const std::string& name) override
    {
        if (auto* label = dynamic_cast<CorvaFramework::GUILabel*>(&element))
        {
            CorvaFramework::TextElementResource resource;
            resource.font = std::make_shared<Platform::Engine::Font>(name);
            label->OnResoure(name, resource);
        }
    }
    void UnLoadResource(CorvaFramework::UIElement&, const CorvaFramework::TextElementResource&) override {}
    void RegisterEvent(CorvaFramework::UIElement&, CorvaFramework::UCE) override {}
    void UnRegisterEvent(CorvaFramework::UIElement&, CorvaFramework::UCE) override {}
};

} // namespace CorvaTest
