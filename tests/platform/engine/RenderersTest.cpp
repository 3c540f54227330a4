/*
 * Checks renderers, materials, textures, shaders and the components that asset templates name,
 * together with cloning and some scene-wide state. Tests build objects by hand, from primitives or
 * from template text, then read the components back and often compare the scene dump as well. Much
 * of it turns on material ownership: reading a renderer's material makes a private instance and
 * leaves the shared one untouched, while cloning an object shares meshes and materials. Picture
 * tests patch the header bytes of small JPEG files to reach sizes and faults that an ordinary file
 * would not have.
 */
#include "platform/engine/Animation.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GC.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshCloning.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Primitive.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/SpriteMeshComponent.h"
#include "platform/engine/TemplateComponents.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TrailRenderer.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/ImageFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Platform::Engine;

// Adds nothing to EngineTest, so these tests run with its default options and reach the log
// through its harness.
class RenderersTest : public CorvaTest::EngineTest
{
};

// The bytes come without a terminating zero, as an asset entry holds them.
std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A JPEG file whose frame header declares another size.
std::vector<std::uint8_t> JpegDeclaring(std::uint16_t width, std::uint16_t height)
{
    std::vector<std::uint8_t> file = CorvaTest::JpegFile(8, 8);
    // The search starts behind the two-byte start marker. The bound keeps at + 8, the last byte
    // written below, inside the file.
    for (std::size_t at = 2; at + 9 < file.size(); ++at)
    {
        // 0xff 0xc0 opens a baseline frame header. Two bytes of length and one of sample precision
        // follow, then height before width, high byte first: a width of 4097 is stored as 0x10
        // 0x01. The picture data stays that of an 8 x 8 image, so whatever size a texture reports
        // can only come from this header.
        if (file[at] == 0xff && file[at + 1] == 0xc0)
        {
            file[at + 5] = static_cast<std::uint8_t>(height >> 8);
            file[at + 6] = static_cast<std::uint8_t>(height);
            file[at + 7] = static_cast<std::uint8_t>(width >> 8);
            file[at + 8] = static_cast<std::uint8_t>(width);
            return file;
        }
    }
    // Without a frame header there is nothing to patch. Throwing fails the test instead of letting
    // it go on with an unchanged size.
    throw std::runtime_error("no frame header");
}

TEST_F(RenderersTest, AQuadsMaterialTakesAJpegPicturesSizeScaleAndOffset)
{
    SceneObject* quad = CreatePrimitive(PrimitiveType::Quad);
    ASSERT_NE(quad, nullptr);
    const auto* filter = quad->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->SharedMesh()->Vertices().size(), 4u);
    EXPECT_EQ(filter->SharedMesh()->GetTriangles(0).size(), 6u);
    auto* renderer = quad->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const auto* collider = quad->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr) << "a quad is hit by ray casts";
    EXPECT_EQ(collider->SharedMesh(), filter->SharedMesh());
    // Kept before GetMaterial is called, because from then on the renderer answers with its
    // instance here too.
    const std::shared_ptr<Material> shared = renderer->SharedMaterial();

    // The size and format given here are placeholders that the loaded picture replaces.
    auto picture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    ASSERT_TRUE(picture->LoadImage(CorvaTest::JpegFile(64, 32)));
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 32);
    EXPECT_EQ(picture->Format(), TextureFormat::RGB24);
    const std::shared_ptr<Material> material = renderer->GetMaterial();
    material->SetMainTexture(picture);
    material->SetTextureScale(Material::MainTextureName, Vector2(0.5F, 0.25F));
    material->SetTextureOffset(Material::MainTextureName, Vector2(0.5F, 0.75F));

    // SharedMaterial now returns the instance, so the changes made through GetMaterial show up
    // here, while the material kept earlier has neither the picture nor the scale.
    ASSERT_NE(renderer->SharedMaterial()->MainTexture(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial()->MainTexture()->Width(), 64);
    EXPECT_EQ(renderer->SharedMaterial()->GetTextureScale("_MainTex"), Vector2(0.5F, 0.25F));
    EXPECT_EQ(renderer->SharedMaterial()->GetTextureOffset("_MainTex"), Vector2(0.5F, 0.75F));
    EXPECT_EQ(shared->MainTexture(), nullptr) << "the shared material is left as it was";
    EXPECT_EQ(shared->GetTextureScale("_MainTex"), Vector2(1.0F, 1.0F));

    quad->GetTransform().SetPosition(Vector3{1, 2, 3});
    quad->GetTransform().SetLocalScale(Vector3{2, 4, 1});
    // The quad is one unit wide and high and has no depth. Scaled by (2, 4, 1) it measures 2 x 4 x
    // 0, and the extents are half of that.
    const Bounds bounds = renderer->GetBounds();
    EXPECT_EQ(bounds.center, (Vector3{1, 2, 3}));
    EXPECT_EQ(bounds.extents, (Vector3{1, 2, 0}));
    const std::string dump = SceneManager::Dump();
    EXPECT_NE(
        dump.find("Quad [active] Platform::Engine::MeshFilter {mesh=\"Quad\", vertices=4, subMeshes=1}, "
                  "Platform::Engine::MeshRenderer "
                  "{enabled=True, sortingOrder=0, material=\"Default-Material (Instance)\"}"),
        std::string::npos)
        << dump;
}

TEST_F(RenderersTest, AClonedQuadSharesMeshAndMaterialsAndKeepsItsFlags)
{
    // Both tests that clone mesh parts call this before their first Instantiate. The tag test at
    // the end clones a bare object and does without it.
    AllowMeshCloning();
    struct Case
    {
        const char* name;
        bool rendererEnabled;
        bool keepCollider;
        bool trigger;
    };
    const Case cases[] = {
        {"shown, with its collider", true, true, false},
        {"hidden, with a trigger", false, true, true},
        {"collider removed", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* quad = CreatePrimitive(PrimitiveType::Quad);
        auto* renderer = quad->GetComponent<MeshRenderer>();
        renderer->SetEnabled(c.rendererEnabled);
        // Differs from the default of 0, so a copy that forgot the order would show.
        renderer->SetSortingOrder(7);
        auto* collider = quad->GetComponent<MeshCollider>();
        // A mesh of its own tells a collider that was really copied from one that was set up anew
        // from the filter's mesh.
        auto ownMesh = std::make_shared<Mesh>("ColliderMesh");
        collider->SetSharedMesh(ownMesh);
        collider->SetIsTrigger(c.trigger);
        if (!c.keepCollider)
        {
            // Destroyed at once and not at the end of a frame, so the collider is already gone
            // when the object is cloned.
            Object::DestroyImmediate(collider);
        }

        SceneObject* copy = Instantiate(quad);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Name(), "Quad(Clone)");
        const auto* filter = copy->GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->SharedMesh(), quad->GetComponent<MeshFilter>()->SharedMesh());
        const auto* copyRenderer = copy->GetComponent<MeshRenderer>();
        ASSERT_NE(copyRenderer, nullptr);
        EXPECT_EQ(copyRenderer->Enabled(), c.rendererEnabled);
        EXPECT_EQ(copyRenderer->SortingOrder(), 7);
        // Neither side has called GetMaterial, so no instance exists and both renderers point to
        // the same material.
        EXPECT_EQ(copyRenderer->SharedMaterial(), renderer->SharedMaterial());
        const auto* copyCollider = copy->GetComponent<MeshCollider>();
        if (c.keepCollider)
        {
            ASSERT_NE(copyCollider, nullptr);
            EXPECT_EQ(copyCollider->SharedMesh(), ownMesh) << "not the filter's mesh";
            EXPECT_EQ(copyCollider->IsTrigger(), c.trigger);
        }
        else
        {
            EXPECT_EQ(copyCollider, nullptr);
        }
    }
}

TEST_F(RenderersTest, ATexturesSamplingSettingsSurviveDecodingAPicture)
{
    Texture2D texture(256, 256, TextureFormat::ETC2_RGBA1, false);
    EXPECT_EQ(texture.WrapMode(), TextureWrapMode::Repeat);
    EXPECT_EQ(texture.GetFilterMode(), FilterMode::Bilinear);
    EXPECT_EQ(texture.MipMapBias(), 0.0F);
    // Each of the three settings is moved off the default checked above; otherwise a reset during
    // loading would pass unseen.
    texture.SetWrapMode(TextureWrapMode::Clamp);
    texture.SetFilterMode(FilterMode::Point);
    texture.SetMipMapBias(0.5F);
    ASSERT_TRUE(texture.LoadImage(CorvaTest::JpegFile(64, 32)));
    EXPECT_EQ(texture.Width(), 64);
    EXPECT_EQ(texture.Format(), TextureFormat::RGB24) << "a picture brings its own format";
    EXPECT_EQ(texture.WrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(texture.GetFilterMode(), FilterMode::Point);
    EXPECT_EQ(texture.MipMapBias(), 0.5F);
}

TEST_F(RenderersTest, JpegHeadersGiveTheSizeWithinTheImageCaps)
{
    // Turning the marker 0xff 0xc0 into 0xff 0xc2 makes a progressive frame header out of a
    // baseline one. The two have the same layout, so the size is read in the same way.
    std::vector<std::uint8_t> progressive = CorvaTest::JpegFile(8, 8);
    for (std::size_t at = 2; at + 1 < progressive.size(); ++at)
    {
        if (progressive[at] == 0xff && progressive[at + 1] == 0xc0)
        {
            progressive[at + 1] = 0xc2;
            break;
        }
    }
    const std::vector<std::uint8_t> whole = CorvaTest::JpegFile(24, 16);
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
        int width;
        int height;
    };
    // The refused rows each break one rule. 4097 x 4096 is 16,781,312 pixels and tests the pixel
    // cap only as long as MaxSide is at least 4097. A segment length counts its own two bytes, so
    // zero is impossible, and a reader that trusted it would not get past the segment. The length
    // 0xffff claims 65535 bytes in a file of eight.
    const Case cases[] = {
        {"baseline", whole, true, 24, 16},
        {"progressive frame", progressive, true, 8, 8},
        {"the largest side", JpegDeclaring(ImageConversion::MaxSide, 16), true, ImageConversion::MaxSide, 16},
        {"a side above the cap", JpegDeclaring(ImageConversion::MaxSide + 1, 16), false, 0, 0},
        {"a pixel count above the cap", JpegDeclaring(4097, 4096), false, 0, 0},
        {"a zero side", JpegDeclaring(0, 16), false, 0, 0},
        {"cut before its frame header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 40), false,
         0, 0},
        {"only the start marker", {0xff, 0xd8, 0xff}, false, 0, 0},
        {"a segment longer than the file", {0xff, 0xd8, 0xff, 0xe0, 0xff, 0xff, 0, 0}, false, 0, 0},
        {"a zero segment length", {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00, 0, 0, 0, 0}, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The odd size of 3 x 5 and the RGBA32 format make it visible that a refused picture
        // leaves the texture exactly as it was.
        Texture2D texture(3, 5, TextureFormat::RGBA32, false);
        EXPECT_EQ(texture.LoadImage(c.bytes), c.loads);
        EXPECT_EQ(texture.Width(), c.loads ? c.width : 3);
        EXPECT_EQ(texture.Height(), c.loads ? c.height : 5);
        EXPECT_EQ(texture.Format(), c.loads ? TextureFormat::RGB24 : TextureFormat::RGBA32);
    }
}

TEST_F(RenderersTest, EveryMaterialOfARendererIsInstancedOnceOnFirstAccess)
{
    auto* renderer = SceneObject::Create("Body")->AddComponent<MeshRenderer>();
    auto skin = std::make_shared<Material>("Skin");
    auto cloth = std::make_shared<Material>("Cloth");
    auto gone = std::make_shared<Material>("Gone");
    Material::Destroy(gone);
    renderer->SetSharedMaterials({skin, cloth, gone});
    // Only the first slot is copied here; GetMaterials copies the rest below and has to keep this
    // instance.
    const std::shared_ptr<Material> first = renderer->GetMaterial();
    EXPECT_EQ(first->Name(), "Skin (Instance)");

    const auto materials = renderer->GetMaterials();
    ASSERT_EQ(materials.size(), 3u);
    // The pointers are compared, not the contents, because someone may already hold the instance
    // and go on changing it.
    EXPECT_EQ(materials[0], first) << "the instance GetMaterial made stays";
    EXPECT_EQ(materials[1]->Name(), "Cloth (Instance)");
    EXPECT_NE(materials[1], cloth);
    EXPECT_EQ(materials[2], gone) << "a destroyed material is not copied";
    // The lists are equal only if every slot holds the same object as before.
    EXPECT_EQ(renderer->GetMaterials(), materials) << "no second copy";
    EXPECT_EQ(renderer->GetMaterial(), first);
    materials[1]->SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_FALSE(cloth->HasProperty("_Color"));

    // Setting shared materials forgets the earlier instances. The next access copies again, so
    // changes still do not reach cloth.
    renderer->SetSharedMaterials({cloth});
    EXPECT_EQ(renderer->GetMaterials()[0]->Name(), "Cloth (Instance)")
        << "new shared materials are copied again";
    EXPECT_EQ(renderer->GetMaterial(), renderer->GetMaterials()[0]);
}

TEST_F(RenderersTest, ShadersAreFoundByTheNameTheirBundleEntryGave)
{
    AssetBundleContents contents;
    // This entry names its shader, so it is found by that name and not by its path.
    contents.entries.push_back(
        {"Assets/Shader/gray.shader", AssetKind::Shader, Bytes("name=Custom/Gray\nrenderQueue=3000\n")});
    // Without a name line the entry's path becomes the shader's name. The negative queue cannot be
    // read: it logs one error, and the default queue stands in.
    contents.entries.push_back({"Assets/Shader/Plain", AssetKind::Shader, Bytes("renderQueue=-4\n")});
    auto bundle = AssetBundle::LoadFromMemory(AssetBundleFormat::Write(contents));
    ASSERT_NE(bundle, nullptr);
    // Loading the bundle does not yet make its shaders known. The failed search returns null and
    // logs an error.
    EXPECT_EQ(Shader::Find("Custom/Gray"), nullptr) << "known once its entry is loaded";
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Shader.Find"), 1u);
    // Loading the entries is what registers the shaders under their names.
    bundle->LoadAllAssets(AssetKind::Shader);

    const std::shared_ptr<Shader> gray = Shader::Find("Custom/Gray");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->RenderQueue(), 3000);
    const std::shared_ptr<Shader> plain = Shader::Find("Assets/Shader/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->RenderQueue(), Shader::GeometryQueue);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "unreadable setting 'renderQueue'"), 1u);
    EXPECT_EQ(Shader::Find("Custom/Missing"), nullptr);
    // Two failed searches make two errors; the successful ones in between add none.
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Shader.Find"), 2u);

    Material material("Gray");
    // A material without a shader of its own choosing sorts with ordinary geometry.
    EXPECT_EQ(material.RenderQueue(), Shader::GeometryQueue);
    material.SetShader(gray);
    EXPECT_EQ(material.ShaderName(), "Custom/Gray");
    EXPECT_EQ(material.RenderQueue(), 3000);
    // A queue set on the material goes before the shader's, and -1 takes it back, so the shader's
    // 3000 shows again.
    material.SetRenderQueue(3100);
    EXPECT_EQ(material.RenderQueue(), 3100);
    material.SetRenderQueue(-1);
    EXPECT_EQ(material.RenderQueue(), 3000);
}

TEST_F(RenderersTest, ATemplateBuildsSkinnedAndTrailRenderersAColliderAndAnAnimationWithItsClips)
{
    // Each line gives an object's path, a bar and its components, with a clip list in brackets
    // after Animation.
    const std::string text = "Hero|Animation(idle=1.5;run=0.75)\n"
                             "Hero/Body|SkinnedMeshRenderer\n"
                             "Hero/Sword|TrailRenderer,MeshRenderer,BoxCollider\n";
    AssetBundleContents contents;
    contents.entries.push_back({"hero.template", AssetKind::Template, Bytes(text)});
    // Loading shows only that the bundle accepts this template. The objects below are put together
    // by hand from the same component lists.
    ASSERT_NE(AssetBundle::LoadFromMemory(AssetBundleFormat::Write(contents)), nullptr);

    SceneObject* hero = SceneObject::Create("Hero");
    AddTemplateComponents(*hero, "Animation(idle=1.5;run=0.75)");
    SceneObject* body = SceneObject::Create("Body");
    body->SetParent(hero);
    AddTemplateComponents(*body, "SkinnedMeshRenderer");
    SceneObject* sword = SceneObject::Create("Sword");
    sword->SetParent(hero);
    AddTemplateComponents(*sword, "TrailRenderer,MeshRenderer,BoxCollider");

    auto* animation = hero->GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetClipCount(), 2);
    // The first clip of the list becomes the default one. Playing another does not change it, as
    // the dump further down still shows idle.
    ASSERT_NE(animation->Clip(), nullptr);
    EXPECT_EQ(animation->Clip()->name, "idle");
    ASSERT_NE(animation->GetState("run"), nullptr);
    EXPECT_EQ(animation->GetState("run")->Length(), 0.75F);
    EXPECT_TRUE(animation->Play("run"));
    ASSERT_NE(body->GetComponent<SkinnedMeshRenderer>(), nullptr);
    auto* trail = sword->GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_NE(sword->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(sword->GetComponent<BoxCollider>(), nullptr) << "a template names its colliders";

    sword->GetTransform().SetPosition(Vector3{0, 1, 0});
    // The trail has drawn nothing yet, so its bounds are a cube around the object. The extents are
    // half the start width, 0.5 / 2 = 0.25; the end width of 1 plays no part.
    trail->SetStartWidth(0.5F);
    EXPECT_EQ(trail->GetBounds().center, (Vector3{0, 1, 0}));
    EXPECT_EQ(trail->GetBounds().extents, (Vector3{0.25F, 0.25F, 0.25F}));
    trail->Clear();
    EXPECT_EQ(trail->ClearCount(), 1);
    EXPECT_TRUE(trail->Emitting()) << "clearing keeps the trail emitting";
    auto mesh = std::make_shared<Mesh>("BodyMesh");
    // The vertices span -1 to 1, 0 to 2 and 0 to 3, so the middle is (0, 1, 1.5).
    mesh->SetVertices({{-1, 0, 0}, {1, 2, 0}, {0, 1, 3}});
    body->GetComponent<SkinnedMeshRenderer>()->SetSharedMesh(mesh);
    EXPECT_EQ(body->GetComponent<SkinnedMeshRenderer>()->GetBounds().center, (Vector3{0, 1, 1.5F}));

    const std::string dump = SceneManager::Dump();
    EXPECT_NE(
        dump.find(
            "Hero [active] Platform::Engine::Animation {clip=\"idle\", states=\"idle run\", playing=True}"),
        std::string::npos)
        << dump;
    // This and the trail's text below pin the wording of the dump, including settings the test
    // left at their defaults.
    EXPECT_NE(dump.find("SkinnedMeshRenderer {enabled=True, sortingOrder=0, mesh=\"BodyMesh\", "
                        "updateWhenOffscreen=False}"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("TrailRenderer {enabled=True, sortingOrder=0, time=5, startWidth=0.5, endWidth=1, "
                        "emitting=True}"),
              std::string::npos)
        << dump;
}

TEST_F(RenderersTest, ATemplateCarriesASpriteMeshWhoseCopySharesItsMaterials)
{
    AllowMeshCloning();
    // The validator and AddTemplateComponents both have to know the component, so each is asked
    // separately.
    EXPECT_TRUE(AssetBundleFormat::IsValidTemplate("Wing|SpriteMeshComponent\n"));
    SceneObject* wing = SceneObject::Create("Wing");
    AddTemplateComponents(*wing, "SpriteMeshComponent");
    auto* mesh = wing->GetComponent<SpriteMeshComponent>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->SharedMaterials().empty());
    const auto feather = std::make_shared<Material>("feather", "Sprites/Default");
    mesh->SetSharedMaterials({feather});

    SceneObject* copy = Instantiate(wing);
    ASSERT_NE(copy, nullptr);
    const auto* copied = copy->GetComponent<SpriteMeshComponent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, mesh);
    // Comparing the lists compares pointers: the copy has to hold the same feather material, not
    // an equal one.
    EXPECT_EQ(copied->SharedMaterials(), (std::vector<std::shared_ptr<Material>>{feather}));
}

TEST_F(RenderersTest, TemplatesRefuseAnimationClipListsTheyCannotRead)
{
    // The loop includes its bound, so the list has one clip more than allowed: c0=1;c1=1 and so
    // on.
    const std::string many = []
    {
        std::string list = "root|Animation(";
        for (std::size_t i = 0; i <= MaxTemplateClips; ++i)
        {
            list += (i ? ";c" : "c") + std::to_string(i) + "=1";
        }
        return list + ")";
    }();
    // 3601 is one second over the hour. In the DEL row the escape ends after 7F because the letter
    // l is not a hex digit; a name going on with a letter from a to f would be swallowed by it.
    const std::pair<const char*, std::string> refused[] = {
        {"an empty list", "root|Animation()"},
        {"no length", "root|Animation(idle)"},
        {"a negative length", "root|Animation(idle=-1)"},
        {"a length above an hour", "root|Animation(idle=3601)"},
        {"an empty name", "root|Animation(=1)"},
        {"a nested list", "root|Animation(a=(1))"},
        {"a DEL in a name", "root|Animation(id\x7Fle=1)"},
        {"a list on another component", "root|MeshRenderer(a=1)"},
        {"too many clips", many},
    };
    for (const auto& [name, text] : refused)
    {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(AssetBundleFormat::IsValidTemplate(text, &why));
        // A refusal has to come with a reason for whoever wrote the template.
        EXPECT_FALSE(why.empty());
    }
    // Semicolons part clips and commas part components. Animation may also stand without a list,
    // and the last line needs no newline.
    EXPECT_TRUE(
        AssetBundleFormat::IsValidTemplate("root|Animation(a=1;b=0.5),TrailRenderer\nroot/c|Animation"));
    SceneObject* object = SceneObject::Create("root");
    // This call skips the validator. Clip a is well formed, yet it goes down with b, which has no
    // length; the component itself is still added.
    AddTemplateComponents(*object, "Animation(a=1;b)");
    ASSERT_NE(object->GetComponent<Animation>(), nullptr);
    EXPECT_EQ(object->GetComponent<Animation>()->GetClipCount(), 0)
        << "an unchecked bad list is dropped whole";
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Template animation on root"), 1u);
}

TEST_F(RenderersTest, AParticleSystemIsAliveWhileItOrASystemBelowPlaysAndClearRestartsTheCycle)
{
    SceneObject* effect = SceneObject::Create("Effect");
    auto* parent = effect->AddComponent<ParticleSystem>();
    SceneObject* spark = SceneObject::Create("Spark");
    // Spark carries no system, so the search for playing systems has to go through it to reach
    // Deep.
    spark->SetParent(effect);
    SceneObject* deep = SceneObject::Create("Deep");
    deep->SetParent(spark);
    auto* child = deep->AddComponent<ParticleSystem>();
    // Stopping the parent does not stop the system below it.
    parent->Stop();
    EXPECT_TRUE(parent->IsAlive(true)) << "a grandchild still plays";
    EXPECT_FALSE(parent->IsAlive(false));
    // The call without an argument asks whether the object exists and has nothing to do with
    // playing.
    EXPECT_TRUE(parent->IsAlive()) << "IsAlive() is still the object's own";
    // Lets the child's clock run, so the two calls to Clear can be told apart by whether they set
    // it back.
    Step(8);
    EXPECT_GT(child->Time(), 0.0F);
    parent->Clear(false);
    EXPECT_GT(child->Time(), 0.0F) << "without children only itself";
    // Without an argument Clear takes in the systems below. It sets their clocks to zero but does
    // not stop them.
    parent->Clear();
    EXPECT_EQ(child->Time(), 0.0F);
    EXPECT_TRUE(child->IsPlaying()) << "cleared, still playing";
    child->Stop();
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(RenderersTest, TheSceneKeepsASkyboxCountsFullCollectionsAndObjectsCarryTags)
{
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);
    auto sky = std::make_shared<Material>("Sky");
    RenderSettings::SetSkybox(sky);
    EXPECT_EQ(RenderSettings::Skybox(), sky);
    EXPECT_EQ(GC::CollectionCount(), 0);
    // Only explicit calls are expected to count, so the number is exact.
    GC::Collect();
    GC::Collect();
    EXPECT_EQ(GC::CollectionCount(), 2);

    SceneObject* player = SceneObject::Create("Player");
    EXPECT_TRUE(player->HasTag("Untagged"));
    player->SetTag("MainRole");
    EXPECT_TRUE(player->HasTag("MainRole"));
    // Tags are compared whole and with case, so neither another spelling nor a prefix matches.
    EXPECT_FALSE(player->HasTag("mainrole"));
    EXPECT_FALSE(player->HasTag("Main"));
    SceneObject* copy = Instantiate(player);
    ASSERT_NE(copy, nullptr);
    // A clone takes the tag over from its original.
    EXPECT_TRUE(copy->HasTag("MainRole"));
    const std::string dump = SceneManager::Dump();
    // The dump names a tag once it differs from the default; the untagged Quad and Hero above show
    // only [active].
    EXPECT_NE(dump.find("Player [active, tag MainRole]"), std::string::npos) << dump;
}

} // namespace
