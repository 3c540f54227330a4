#pragma once

namespace CorvaFramework
{

// Lets object templates carry the model layer's effect behaviours with their settings, one component of
// a template line each (every setting may be left out; the class's default stands):
// - UVMoveLRUDScript(type=Left;speed=0.5;spZero=0;isLoop=true), also direct, spX, spY, offsetx, offsety;
// - DelayAnimation(DelayTime=1;LoopMin=2;LoopMax=3;clip=<name>;clip=<name>), the clips those of the
//   object's Animation, which the line names before it;
// - DelayDeActive(delayTime=1;target=<child path>) and DelayShowActive(delayTime=1;target=<child path>),
//   the target a child of the object, found when the behaviour starts (the object itself without one).
// Called once at start-up, by the client and by the content packer.
void RegisterEffectBehaviourTemplates();

} // namespace CorvaFramework
