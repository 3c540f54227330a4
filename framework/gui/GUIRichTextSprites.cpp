/*
 * Answers the rich text's questions about sprites, atlas sizes and face animations with a fresh
 * lookup in the GUI's tables on each call; a miss comes back as null, false or nullopt.
 */
#include "framework/gui/GUIRichTextSprites.h"

#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/Modules.h"
#include "tables/presentation.h"
#include "tables/settings_game.h"

#include <string>

namespace CorvaFramework
{

const SpriteData* GUIRichTextSprites::FindSprite(std::string_view name) const
{
    if (Modules::GUI() == nullptr)
    {
        return nullptr;
    }
    const auto& sprites = GUISpriteManager::Instance().SpriteDatas();
    const auto found = sprites.find(std::string(name));
    // The pointer leads into the sprite table itself, so it must not be kept past a change to that
    // entry.
    return found != sprites.end() ? &found->second : nullptr;
}

bool GUIRichTextSprites::FindAtlasSize(int32_t atlasKey, int32_t& w, int32_t& h) const
{
    const auto row = GUIAtlasDataPool::Instance().Get(atlasKey);
    if (!row)
    {
        return false;
    }
    // Written only on a hit; after false the caller's values are unchanged.
    w = row->W;
    h = row->H;
    return true;
}

std::optional<RichTextSprites::Animation> GUIRichTextSprites::FindAnimation(int32_t atlasKey) const
{
    const auto row = SpriteAnimSettingDataPool::Instance().Get(std::to_string(atlasKey));
    if (!row)
    {
        return std::nullopt;
    }
    return Animation{row->FrameNum, row->Elipse, row->UseRand};
}

const GUIRichTextSprites& GUIRichTextSprites::Shared()
{
    static const GUIRichTextSprites sprites;
    return sprites;
}

} // namespace CorvaFramework
