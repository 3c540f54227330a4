/*
 * Copies an object's name, flags and placement into plain values and writes them back later. World
 * and local forms of the same pose are both kept, so in Restore the order of the writes settles
 * which one stands.
 */
#include "framework/model/ModelInitialState.h"

namespace CorvaFramework
{

void ModelInitialState::Collect(const Platform::Engine::SceneObject& go)
{
    const Platform::Engine::Transform& transform = go.GetTransform();
    Name = go.Name();
    ActiveSelf = go.ActiveSelf();
    Position = transform.Position();
    LocalPosition = transform.LocalPosition();
    Rotation = transform.Rotation();
    LocalRotation = transform.LocalRotation();
    LocalScale = transform.LocalScale();
    Forward = transform.forward();
    Right = transform.right();
    Up = transform.up();
    EulerAngles = transform.eulerAngles();
    LocalEulerAngles = transform.localEulerAngles();
    IsStatic = go.IsStatic();
}

void ModelInitialState::Restore(Platform::Engine::SceneObject& go) const
{
    // Runs before the placement is written, so hooks set off here still see the object where its
    // last user left it.
    if (go.ActiveSelf() != ActiveSelf)
    {
        go.SetActive(ActiveSelf);
    }
    if (go.Name() != Name)
    {
        go.SetName(Name);
    }
    if (go.IsStatic() != IsStatic)
    {
        go.SetStatic(IsStatic);
    }
    Platform::Engine::Transform& transform = go.GetTransform();
    transform.SetPosition(Position);
    // Follows the world position on purpose: under another parent than at collection the two
    // disagree, and the local one stands.
    transform.SetLocalPosition(LocalPosition);
    transform.SetRotation(Rotation);
    transform.SetLocalRotation(LocalRotation);
    transform.SetLocalScale(LocalScale);
    // The three axis writes each turn the object again; the Euler angles after them set the final
    // rotation.
    transform.SetForward(Forward);
    transform.SetRight(Right);
    transform.SetUp(Up);
    transform.SetEulerAngles(EulerAngles);
    transform.SetLocalEulerAngles(LocalEulerAngles);
}

} // namespace CorvaFramework
