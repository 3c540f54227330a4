/*
 * Wraps a particle object in a GUI element so that it can be placed in the element tree. Both
 * CreateParticle overloads make the element first, because its main object is handed to the
 * particle's creation, and then store the result through Hold, from where Particle() reads it
 * back.
 */
#include "framework/gui/GUIParticle.h"

#include "framework/model/ParticleCGameObject.h"

namespace CorvaFramework
{

std::shared_ptr<GUIParticle> GUIParticle::CreateParticle(const std::string& key, uint64_t id, int32_t x, int32_t y,
                                                         const ElementPtr& parent, int32_t width, int32_t height,
                                                         bool autoDepth)
{
    auto element = UIElement::Create<GUIParticle>(key, parent, x, y, width, height, autoDepth);
    element->Hold(ParticleCGameObject::CreateParticle(key, id, element->MainGo(), nullptr));
    return element;
}

std::shared_ptr<GUIParticle> GUIParticle::CreateParticle(const std::string& key, const std::string& assetKey,
                                                         int32_t x, int32_t y, const ElementPtr& parent,
                                                         int32_t width, int32_t height, bool autoDepth)
{
    auto element = UIElement::Create<GUIParticle>(key, parent, x, y, width, height, autoDepth);
    element->Hold(ParticleCGameObject::CreateParticle(key, assetKey, element->MainGo()));
    return element;
}

// A null particle leaves the member untouched, so CreateParticle still returns a usable element
// and Particle() answers null.
void GUIParticle::Hold(const std::shared_ptr<ParticleCGameObject>& particle)
{
    if (particle)
    {
        SetMemberObject(eUIMember::go_1, AsObject(particle));
    }
}

// The member is read as a plain CGameObject, so the cast also gives null when something other than
// a particle is stored there.
std::shared_ptr<ParticleCGameObject> GUIParticle::Particle() const
{
    return std::dynamic_pointer_cast<ParticleCGameObject>(GetMemberObject<CGameObject>(eUIMember::go_1));
}

void GUIParticle::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
}

} // namespace CorvaFramework
