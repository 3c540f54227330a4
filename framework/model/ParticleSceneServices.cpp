/*
 * Fills each service with a callable default, so callers need no test for an empty std::function,
 * and shares one set through ClassStatic, where a replaced entry reaches later callers.
 */
#include "framework/model/ParticleSceneServices.h"

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

ParticleSceneServices::ParticleSceneServices()
    : MapID([] { return uint16_t{0}; }),
      EffectContainer([]() -> Platform::Engine::SceneObject* { return nullptr; }),
      ChangeLogicPosZ([](int32_t row, uint16_t) { return row; }),
      ConvertFromGridToPos3([](int32_t, int32_t) { return Platform::Engine::Vector3::zero(); })
{
}

ParticleSceneServices& ParticleSceneServices::Current()
{
    return ClassStatic<ParticleSceneServices>();
}

} // namespace CorvaFramework
