#pragma once
// The rich text's view of the GUI's tables: sprites from the GUI module's sprite table (none while the
// GUI module does not exist), atlas sizes from the atlas table, face animations from the sprite
// animation settings (keyed by the atlas key as decimal text).

#include "framework/richtext/RichText.h"

namespace CorvaFramework
{

class GUIRichTextSprites final : public RichTextSprites
{
public:
    const SpriteData* FindSprite(std::string_view name) const override;
    bool FindAtlasSize(int32_t atlasKey, int32_t& w, int32_t& h) const override;
    std::optional<Animation> FindAnimation(int32_t atlasKey) const override;

    static const GUIRichTextSprites& Shared();
};

} // namespace CorvaFramework
