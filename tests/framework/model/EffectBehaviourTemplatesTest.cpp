/*
 * Loads an effect from a text template, checks that the settings written there reach the
 * behaviours' fields, and then steps the engine to see those behaviours run. The template names
 * one object per line by its path, followed by its components with their settings in parentheses.
 * A second test feeds faulty settings to the content packer, which has to reject them before a
 * client could load them.
 */
#include <gtest/gtest.h>

#include "framework/model/DelayAnimation.h"
#include "framework/model/DelayDeActive.h"
#include "framework/model/DelayShowActive.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/model/UVMoveLRUDScript.h"
#include "platform/engine/Animation.h"
#include "tests/framework/model/ParticleTestSupport.h"

using namespace CorvaFramework;
using Platform::Engine::SceneObject;

namespace ResourceTest
{
namespace
{

using EffectBehaviourTemplatesTest = ParticleFixture;

// An effect whose template carries the effect behaviours with their settings, as designers place them.
constexpr const char* EffectTemplate =
    "fx|ParticleSystem\n"
    "fx/water|MeshRenderer,UVMoveLRUDScript(type=Up;speed=2;spZero=0.5;isLoop=true)\n"
    "fx/flash|DelayShowActive(delayTime=0.5)\n"
    "fx/blink|DelayDeActive(delayTime=0.25;target=spark)\n"
    "fx/blink/spark|MeshRenderer\n"
    "fx/dance|Animation(idle=1;wave=2),DelayAnimation(DelayTime=0.25;LoopMin=1.5;"
    "LoopMax=4;clip=wave)\n";

TEST_F(EffectBehaviourTemplatesTest, AnEffectTemplateCarriesTheEffectBehavioursWithTheirSettings)
{
    AddBundle(7, "Effect/E7", "Assets/Effect/fx.template", {{"template", "fx", EffectTemplate}});
    auto effect = ParticleCGameObject::CreateParticle("fx7", "7", nullptr);
    // The effect's object is not there when CreateParticle returns; it appears after some frames,
    // so nothing below may be read before this wait succeeds.
    ASSERT_TRUE(StepUntil([&] { return effect->MainGO() != nullptr; }));
    SceneObject* root = effect->MainGO()->Go();

    auto* scroll = root->FindChild("water")->GetComponent<UVMoveLRUDScript>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->type, UVMoveDirection::Up);
    EXPECT_FLOAT_EQ(scroll->speed, 2.0F);
    EXPECT_TRUE(scroll->isLoop);

    SceneObject* flash = root->FindChild("flash");
    auto* show = flash->GetComponent<DelayShowActive>();
    ASSERT_NE(show, nullptr);
    EXPECT_FLOAT_EQ(show->delayTime, 0.5F);

    SceneObject* blink = root->FindChild("blink");
    auto* hide = blink->GetComponent<DelayDeActive>();
    ASSERT_NE(hide, nullptr);
    // The target is kept as a path because the line that makes spark comes after blink's line; it
    // can be resolved to an object only later.
    EXPECT_EQ(hide->targetPath, "spark");

    SceneObject* dance = root->FindChild("dance");
    auto* delayed = dance->GetComponent<DelayAnimation>();
    ASSERT_NE(delayed, nullptr);
    // The Animation component has two clips, but clip=wave picks one, so idle must not appear in
    // the list. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(delayed->Animations.size(), 1u);
    EXPECT_EQ(delayed->Animations[0]->name, "wave");
    // Each setting lands in its own field: none left at its default, none taken for another.
    EXPECT_FLOAT_EQ(delayed->DelayTime, 0.25F);
    EXPECT_FLOAT_EQ(delayed->LoopMin, 1.5F);
    EXPECT_FLOAT_EQ(delayed->LoopMax, 4.0F);

    // They run as behaviours of the shown effect: the texture scrolls up, the flash hides after its delay
    // and the dance clip starts after its own.
    Step();
    // Up turns the speed of 2 into -2 on the y axis, while the x axis gets the spZero value 0.5
    // unchanged.
    EXPECT_FLOAT_EQ(scroll->spY, -2.0F);
    EXPECT_FLOAT_EQ(scroll->spX, 0.5F);
    EXPECT_LT(scroll->offsety, 0.0F);
    EXPECT_TRUE(flash->ActiveSelf());
    SceneObject* spark = root->FindChild("blink/spark");
    EXPECT_FALSE(spark->ActiveSelf()) << "the template's target, a child made on a later line, is hidden";
    EXPECT_TRUE(blink->ActiveSelf()) << "not the behaviour's own object";
    // The three waits follow the order of the delays: spark returns after 0.25 seconds, and flash,
    // with 0.5, is still due to hide.
    ASSERT_TRUE(StepUntil([&] { return spark->ActiveSelf(); }));
    ASSERT_TRUE(StepUntil([&] { return !flash->ActiveSelf(); }));
    ASSERT_TRUE(
        StepUntil([&] { return dance->GetComponent<Platform::Engine::Animation>()->IsPlaying("wave"); }));
}

TEST_F(EffectBehaviourTemplatesTest,
       TheContentPackerRefusesATemplateWhoseBehaviourSettingsTheClientWouldRefuse)
{
    const fs::path target = PackagedResource() / "refused.pkg";
    // One kind of mistake per entry: an unknown direction, a negative delay, an unknown setting
    // name, an empty target and text where a number belongs.
    const char* refused[] = {
        "fx|UVMoveLRUDScript(type=Sideways)",
        "fx|DelayShowActive(delayTime=-1)",
        "fx|DelayDeActive(delay=1)",
        "fx|DelayDeActive(target=)",
        "fx|DelayAnimation(LoopMin=abc)",
    };
    for (const char* text : refused)
    {
        EXPECT_NE(Pack(9, {{"template", "fx", text}}, target), 0) << text;
    }
    // The counterpart with valid settings: it goes through the same call and target path, so the
    // refusals above come from the settings and not from the way the package is set up. It also
    // covers two components on one line, the second without parentheses.
    EXPECT_EQ(Pack(9, {{"template", "fx", "fx|DelayDeActive(delayTime=1),DelayShowActive"}}, target), 0);
}

} // namespace
} // namespace ResourceTest
