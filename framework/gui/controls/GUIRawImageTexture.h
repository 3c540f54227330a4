#pragma once
// The texture view: a raw image that shows a whole texture (or the texture behind a loaded sprite) by
// its numeric resource key. It is ready once its raw image holds a texture; the picture shown so far
// goes back when the name changes or the view is destroyed. A click keeps its press position in the
// user data "pressPosition" and goes on to the scripts.

#include "framework/gui/UIElement.h"
#include "platform/engine/RawImage.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUIRawImageTexture : public UIElement
{
public:
    // A size of 0 by 0 takes the atlas table's size of the key when the name is one.
    static std::shared_ptr<GUIRawImageTexture>
    CreateRawImageTexture(const std::string& key, const std::string& TextureName, int32_t x, int32_t y,
                          const ElementPtr& parent, bool autoDepth, int32_t w, int32_t h);

    std::string TextureName() const;
    void TextureName(const std::string& value);
    // Null without a main object.
    Platform::Engine::RawImage* RawImg() const;
    // The sprite shown through its texture, when a sprite arrived instead of a texture.
    const std::shared_ptr<Platform::Engine::Sprite>& Sp() const noexcept { return m_Sp; }

    void OnAutoSize();
    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* eventData);

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    using UIElement::OnResoure;
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    void OnResoure(const std::string& key,
                   const std::shared_ptr<Platform::Engine::Texture2D>& texture) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;
    // Shows the texture, sizes the view when it has no size yet and marks it ready.
    void ShowTexture(std::shared_ptr<Platform::Engine::Texture2D> texture);

private:
    void ReleasePicture();

    std::shared_ptr<Platform::Engine::Sprite> m_Sp;
    // The loaded instances behind the picture, for their release; none for a texture of the GUI's tables.
    EngineAsset m_SpAsset;
    EngineAsset m_TexAsset;
};

} // namespace CorvaFramework
