#pragma once
// Plates over a real font bundle: the font row "system" names a bundle packed on disk whose font is
// "plate_font", which the plates load through the resource module as the running client does.

#include "framework/serialization/AssetType.h"
#include "tables/settings_framework.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include <cstdint>
#include <memory>

namespace RoleModelTesting
{

class RoleNameFontFixture : public RoleModelFixture
{
protected:
    static constexpr int32_t kFontKey = 9001;
    static constexpr const char* kFontName = "plate_font";

    void SetUp() override
    {
        RoleModelFixture::SetUp();
        AddFontRow(kFontKey);
        AddFontBundle(true);
    }

    void TearDown() override
    {
        FontFileDataPool::Instance().Clear();
        RoleModelFixture::TearDown();
    }

    // The font row "system" naming the resource key `key`.
    static void AddFontRow(int32_t key)
    {
        auto font = std::make_shared<FontFile>();
        font->font = "system";
        font->ResKey = key;
        FontFileDataPool::Instance().Add(font->font, font);
    }

    // The font's bundle row, with its file packed into the resource folder or (`packed` false) missing.
    void AddFontBundle(bool packed)
    {
        AddBundle(kFontKey, "Font/System", "Assets/ArtResource/Font/system.ttf",
                  {{"font", kFontName, std::string("font=") + kFontName + "\n"}}, packed)
            ->Type = CorvaFramework::AssetType::Font;
    }
};

} // namespace RoleModelTesting
