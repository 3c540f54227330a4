// Hand-written members of ChannelDefAtlasDataPool, included inside the generated class
// (tables/settings_framework.h): the conversions between a channel atlas row and the GUI atlas and sprite
// animation rows it stands for. Each changes fields of an existing target only. The atlas and animation
// rows live in other table headers, so they are named here by elaborated type (declared at global scope).
public:
    // Key, Extension, Version, Type, TypeName, AssetPath, W, H and Sprites (the array shared).
    static void Copy(ChannelDefAtlas& target, const class GUIAtlas& source);
    // The same fields back; the sprites as a new array of copies.
    static void Copy(class GUIAtlas& target, const ChannelDefAtlas& source);
    // ID, Elipse, UseRand and FrameNum.
    static void Copy(ChannelDefAtlas& target, const class SpriteAnimSetting& source);
    // The same fields back, only when the source's IsFrame is set; otherwise the target stays as it was.
    static void Copy(class SpriteAnimSetting& target, const ChannelDefAtlas& source);
