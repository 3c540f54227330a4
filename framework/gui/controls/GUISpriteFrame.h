#pragma once
// A frame-by-frame animation on a texture view: the texture is a whole GUI atlas, each frame one of its
// sprites named by consecutive numbers, shown by moving the raw image's texture rectangle onto it. The
// speed, frame count and random start come from the sprite animation settings row of the atlas key.

#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/richtext/RichText.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace CorvaFramework
{

class GUISpriteFrame : public GUIRawImageTexture
{
public:
    using FrameSprite = RichText::FrameSprite;

    GUISpriteFrame();

    // Width and height both 0 with a texture name take the atlas row's size.
    static std::shared_ptr<GUISpriteFrame> CreateSpriteFrame(const std::string& key,
                                                             const std::string& TextureName, int32_t x,
                                                             int32_t y, const ElementPtr& parent,
                                                             bool autoDepth, int32_t w, int32_t h);

    // The texture name (member spriteName) is the atlas key as decimal text; setting it loads the atlas
    // texture.

    // Starts or restarts the animation; nothing without a settings row, an atlas row, a sprite, or a first
    // sprite whose name is an unsigned number. The cycle runs from index 0 to FrameNum inclusive.
    void Play();
    // Stops advancing; the frame shown stays.
    void Stop();
    // Shows the atlas sprite of that name; nothing when the atlas row or the sprite is missing, or when the
    // sprite's size is no whole number.
    void SetFrameId(const std::string& frameid);
    void SetFrameId(uint64_t frameid);

    // The animation advances while true.
    bool isPlay = false;
    const FrameSprite& Frame() const { return *frame; }

    // Where random start frames come from: a whole number in [0, count). None: the engine's Random.
    static void SetRandomSource(std::function<int32_t(int32_t count)> source);

    // The texture view's object; the texture view's loading, release and readiness are unchanged.
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    // Stops the animation, then gives the texture back as the texture view does.
    void OnDestroy() override;
    void OnUpdate() override;

private:
    std::shared_ptr<FrameSprite> frame;
};

} // namespace CorvaFramework
