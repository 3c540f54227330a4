#pragma once
// An element that shows a particle effect below its own UI object; the effect is destroyed with it.

#include "framework/gui/UIElement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaFramework
{

class ParticleCGameObject;

class GUIParticle : public UIElement
{
public:
    GUIParticle() = default;

    // From the particle table: an id the table lacks leaves the element without an effect.
    static std::shared_ptr<GUIParticle> CreateParticle(const std::string& key, uint64_t id, int32_t x, int32_t y,
                                                       const ElementPtr& parent, int32_t width, int32_t height,
                                                       bool autoDepth);
    static std::shared_ptr<GUIParticle> CreateParticle(const std::string& key, const std::string& assetKey,
                                                       int32_t x, int32_t y, const ElementPtr& parent,
                                                       int32_t width, int32_t height, bool autoDepth);

    // The effect (member go_1); null when there is none.
    std::shared_ptr<ParticleCGameObject> Particle() const;

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;

private:
    void Hold(const std::shared_ptr<ParticleCGameObject>& particle);
};

} // namespace CorvaFramework
