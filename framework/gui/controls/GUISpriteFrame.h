#pragma once
// A frame-by-frame animation on a texture view: the texture is a whole GUI atlas, each frame one of its
// sprites named by consecutive numbers, shown by moving the raw image's texture rectangle onto it. The
// speed, frame count and random start come from the sprite animation settings row of the atlas key.

#include "framework/gui/UIElement.h"
#include "framework/richtext/RichText.h"
#include "platform/engine/RawImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace CorvaFramework
{

class GUISpriteFrame : public UIElement
{
public:
    using FrameSprite = RichText::FrameSprite;
    // Frames are numbered within one hundred: the last index a cycle may reach.
    static constexpr int32_t MaxFrameIndex = 99;

    GUISpriteFrame();

    // Width and height both 0 with a texture name take the atlas row's size.
    static std::shared_ptr<GUISpriteFrame> CreateSpriteFrame(const std::string& key, const std::string& TextureName,
                                                             int32_t x, int32_t y, const ElementPtr& parent,
                                                             bool autoDepth, int32_t w, int32_t h);

    // The atlas key as decimal text (member spriteName); setting it loads the atlas texture.
    std::string TextureName() const;
    void TextureName(const std::string& value);

    // Starts or restarts the animation; nothing without a settings row, an atlas row, a sprite, or a first
    // sprite whose name is an unsigned number, nor with settings that give no cycle.
    void Play();
    // Stops advancing; the frame shown stays.
    void Stop();
    // Shows the atlas sprite of that name; nothing when the atlas row or the sprite is missing.
    void SetFrameId(const std::string& frameid);
    void SetFrameId(uint64_t frameid);

    // The animation advances while true.
    bool isPlay = false;
    const FrameSprite& Frame() const { return *frame; }

    // The raw image of the main scene object; null without one.
    Platform::Engine::RawImage* RawImg() const;
    // Where random start frames come from: a whole number in [0, count). None: the engine's Random.
    static void SetRandomSource(std::function<int32_t(int32_t count)> source);

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnUpdate() override;
    using UIElement::OnResoure;
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    void OnResoure(const std::string& key, const std::shared_ptr<Platform::Engine::Texture2D>& texture) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;

private:
    void ShowTexture(const std::shared_ptr<Platform::Engine::Texture2D>& texture);
    void ReleaseTexture();

    std::shared_ptr<FrameSprite> frame;
    // The loaded atlas texture this element holds (given back on a new name or destruction).
    EngineAsset m_Texture;
};

} // namespace CorvaFramework
