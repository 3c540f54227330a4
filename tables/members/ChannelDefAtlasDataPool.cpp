#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"

namespace
{

// The atlas columns the two rows have in common, but for the sprites.
template <class To, class From> void CopyAtlasColumns(To& target, const From& source)
{
    target.AssetPath = source.AssetPath;
    target.Extension = source.Extension;
    target.H = source.H;
    target.Key = source.Key;
    target.Type = source.Type;
    target.TypeName = source.TypeName;
    target.Version = source.Version;
    target.W = source.W;
}

template <class To, class From> void CopyAnimationColumns(To& target, const From& source)
{
    target.Elipse = source.Elipse;
    target.FrameNum = source.FrameNum;
    target.ID = source.ID;
    target.UseRand = source.UseRand;
}

} // namespace

void ChannelDefAtlasDataPool::Copy(ChannelDefAtlas& target, const GUIAtlas& source)
{
    CopyAtlasColumns(target, source);
    target.Sprites = source.Sprites; // the same array: a change to a sprite shows in both rows
}

void ChannelDefAtlasDataPool::Copy(GUIAtlas& target, const ChannelDefAtlas& source)
{
    target.Sprites = source.Sprites.Copy(); // a new array of copied sprites
    CopyAtlasColumns(target, source);
}

void ChannelDefAtlasDataPool::Copy(ChannelDefAtlas& target, const SpriteAnimSetting& source)
{
    CopyAnimationColumns(target, source);
}

void ChannelDefAtlasDataPool::Copy(SpriteAnimSetting& target, const ChannelDefAtlas& source)
{
    if (source.IsFrame)
    {
        CopyAnimationColumns(target, source);
    }
}
