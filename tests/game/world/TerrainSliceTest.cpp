// Terrain slices and their pool: the bound on idle slices and its growth through extra slices, reuse
// without new engine objects, what parking and destroying leave behind, and the terrain flag's pictures.

#include <memory>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "game/world/scene/TerrainSlicePool.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "tables/settings_game.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace Platform::Engine;

// Each test builds its own pool, takes slices from it and reads the result back through the
// slice's scene object and material. Slices are moved back into the pool with ReleaseSlice, so
// whatever a test still needs of one, such as its id, object or material, must be read before that
// move.
class TerrainSliceTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    void TearDown() override
    {
        // The row pool is a process-wide singleton: the row one test adds would otherwise still be
        // found by the next.
        SceneTerrainPicConfigDataPool::Instance().Clear();
        CorvaFramework::ClassState::ResetAll();
        EngineTest::TearDown();
    }

    // Gives null for a slice without a renderer, so a test can assert on the result first. The
    // tests compare these pointers to tell whether two slices share a material.
    static std::shared_ptr<Material> MaterialOf(const SliceGO& slice)
    {
        return slice.GOMeshRender() != nullptr ? slice.GOMeshRender()->SharedMaterial() : nullptr;
    }

    NetTest::CapturedLog log;
};

TEST_F(TerrainSliceTest, ANewSliceIsAShownQuadWithItsOwnPointSampledClampedTexture)
{
    TerrainSlicePool pool;
    const auto first = pool.NewSlice(false);
    const auto second = pool.NewSlice(false);
    // Ids are compared with each other and not with fixed numbers, so slices made earlier do not
    // matter.
    EXPECT_EQ(second->InstanceID(), first->InstanceID() + 1);
    ASSERT_NE(first->GO(), nullptr);
    EXPECT_TRUE(first->GO()->ActiveSelf());
    EXPECT_EQ(first->GO()->GetComponent<MeshCollider>(), nullptr) << "slices are not hit by clicks";
    const auto material = MaterialOf(*first);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Name(), "SliceMat");
    EXPECT_NE(material, MaterialOf(*second)) << "each slice owns its material copy";
    const auto texture = material->MainTexture();
    ASSERT_NE(texture, nullptr);
    // This is the placeholder a slice carries until a picture decodes; the tests below recognise
    // it by this width and format.
    EXPECT_EQ(texture->Width(), SceneDefine::LIT_PIC_SIZE);
    EXPECT_EQ(texture->Format(), TextureFormat::ETC2_RGBA1);
    EXPECT_FALSE(texture->MipChain());
    EXPECT_EQ(texture->WrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(texture->GetFilterMode(), FilterMode::Point);
    EXPECT_EQ(texture->MipMapBias(), 0.5F);
    // With a shared texture, a picture set on one slice would show on the other as well.
    EXPECT_NE(texture, MaterialOf(*second)->MainTexture());
}

TEST_F(TerrainSliceTest, ExtraSlicesRaiseTheBoundToOneAndAHalfTimesAndNoFurther)
{
    struct Case
    {
        const char* name;
        bool extra;
        int calls;
        int bound;
    };
    // The bound starts at 128 and its top is 128 * 1.5 = 192, reached after 64 extra slices. The
    // plain case takes 70, more than those 64, to show that the number of slices alone raises
    // nothing.
    const Case cases[] = {
        {"plain slices keep the bound", false, 70, 128},
        {"64 extra slices reach the top", true, 64, 192},
        {"the 65th stays at the top", true, 65, 192},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainSlicePool pool;
        // Holding every slice keeps the pool's queue empty, so each call has to make a new one; a
        // reused slice would not count as extra.
        std::vector<std::unique_ptr<SliceGO>> taken;
        for (int i = 0; i < c.calls; ++i)
        {
            taken.push_back(pool.NewSlice(c.extra));
            ASSERT_NE(taken.back()->GO(), nullptr) << "the pool never refuses";
        }
        EXPECT_EQ(pool.MaxCount(), c.bound);
    }
}

TEST_F(TerrainSliceTest, ReleasesParkUpToTheBoundAndDestroyBeyondIt)
{
    struct Case
    {
        const char* name;
        int idleBefore;
        int bound;
        bool parked;
    };
    const Case cases[] = {
        {"one below the bound parks", 2, 3, true},
        {"at the bound destroys", 3, 3, false},
        {"a bound lowered below the queue destroys", 3, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainSlicePool pool;
        std::vector<std::unique_ptr<SliceGO>> taken;
        // One more than will be parked, all taken before the first release: a slice taken later
        // would come out of the queue and spoil the idle count.
        for (int i = 0; i < c.idleBefore + 1; ++i)
        {
            taken.push_back(pool.NewSlice(false));
        }
        for (int i = 0; i < c.idleBefore; ++i)
        {
            pool.ReleaseSlice(std::move(taken[static_cast<std::size_t>(i)]));
        }
        // Set only after the queue is filled, which is how the last case gets 3 idle slices under
        // a bound of 1.
        pool.SetMaxCount(c.bound);
        EXPECT_EQ(pool.IdleCount(), static_cast<std::size_t>(c.idleBefore)) << "no idle slice is destroyed";

        SliceGO& last = *taken.back();
        // Object and material are caught before the release, as the slice itself is moved away;
        // both handles can still be asked afterwards whether their target was destroyed.
        const ObjectRef<SceneObject> object(last.GO());
        const auto material = MaterialOf(last);
        pool.ReleaseSlice(std::move(taken.back()));
        EXPECT_EQ(object.IsAlive(), c.parked);
        EXPECT_EQ(material->IsDestroyed(), !c.parked);
        // Worked through: 2 idle under a bound of 3 become 3, while 3 idle stay 3 because the
        // released slice is destroyed instead of queued.
        EXPECT_EQ(pool.IdleCount(), static_cast<std::size_t>(c.idleBefore + (c.parked ? 1 : 0)));
    }
}

TEST_F(TerrainSliceTest, AReusedSliceComesBackParkedWithItsLastPictureFirstInFirstOut)
{
    TerrainSlicePool pool;
    SceneObject* terrain = SceneObject::Create("Terrain");
    auto a = pool.NewSlice(false);
    auto b = pool.NewSlice(false);
    // Name, parent, position, rotation and scale all differ from a parked slice's, so the checks
    // after the reuse can see what parking resets.
    a->SetInfo(true, "MapSlice3", &terrain->GetTransform(), Vector3{384, 0, 128}, Quaternion::Euler(90, 0, 0),
               Vector3{256.4F, 256.4F, 1});
    a->SetTexture(nullptr, CorvaTest::JpegFile(64, 32));
    const int64_t idA = a->InstanceID();
    // Read after both slices exist; an unchanged count later proves the reuse.
    const int64_t made = SliceGO::InstanceCount();
    pool.ReleaseSlice(std::move(a));
    pool.ReleaseSlice(std::move(b));
    EXPECT_EQ(terrain->ChildCount(), 0u);

    // Asks for an extra slice on purpose: with two idle ones in the queue the request is met from
    // there, and the bound must not move.
    auto again = pool.NewSlice(true);
    EXPECT_EQ(again->InstanceID(), idA) << "first in, first out";
    EXPECT_EQ(SliceGO::InstanceCount(), made) << "no new slice was made";
    EXPECT_EQ(pool.MaxCount(), 128) << "a reused slice is no extra one";
    EXPECT_EQ(again->GO()->Name(), "SliceItem");
    EXPECT_FALSE(again->GOMeshRender()->Enabled());
    EXPECT_EQ(again->GO()->GetTransform().Parent(), nullptr);
    EXPECT_EQ(again->GO()->GetTransform().LocalPosition(), Vector3{});
    EXPECT_EQ(MaterialOf(*again)->MainTexture()->Width(), 64) << "the old picture stays until a new one";

    const auto shader = std::make_shared<Shader>("Unlit/Texture", 2000);
    // Empty picture bytes with a shader take the shader-only path; the null shader with bytes
    // above is the opposite case.
    again->SetTexture(shader, {});
    EXPECT_EQ(MaterialOf(*again)->ShaderName(), "Unlit/Texture");
    EXPECT_EQ(MaterialOf(*again)->MainTexture()->Width(), 64) << "no picture changes the shader only";
}

TEST_F(TerrainSliceTest, ASliceDestroyedWithItsNodeIsNotParked)
{
    TerrainSlicePool pool;
    SceneObject* terrain = SceneObject::Create("Terrain");
    auto slice = pool.NewSlice(false);
    slice->SetInfo(true, "MapSlice0", &terrain->GetTransform(), Vector3{}, Quaternion::identity(), Vector3{});
    // The slice's object is a child of this node and goes with it, while the SliceGO wrapper lives
    // on and reports a null object.
    Object::DestroyImmediate(terrain);
    EXPECT_EQ(slice->GO(), nullptr);
    pool.ReleaseSlice(std::move(slice));
    EXPECT_EQ(pool.IdleCount(), 0u);
    // Had the empty wrapper been queued, this call would hand it out with no object behind it.
    EXPECT_NE(pool.NewSlice(false)->GO(), nullptr);
}

TEST_F(TerrainSliceTest, APictureThatDoesNotDecodeKeepsTheOldLook)
{
    TerrainSlicePool pool;
    auto slice = pool.NewSlice(false);
    const std::vector<uint8_t> junk = {0xff, 0xd8, 0x00, 0x01, 0x02};
    slice->SetTexture(nullptr, junk);
    // Width and format together identify the placeholder, so a failed decode has replaced neither
    // the texture nor its storage.
    EXPECT_EQ(MaterialOf(*slice)->MainTexture()->Width(), SceneDefine::LIT_PIC_SIZE);
    EXPECT_EQ(MaterialOf(*slice)->MainTexture()->Format(), TextureFormat::ETC2_RGBA1);
}

TEST_F(TerrainSliceTest, TheFlagPublishesItselfAndReadsThePictureKeysOfItsScene)
{
    auto row = std::make_shared<SceneTerrainPicConfig>();
    row->SceneName = "map_harbour";
    for (const char* key : {"harbour_0", "harbour_1", "harbour_2"})
    {
        auto pic = std::make_shared<SceneTerrainPicData>();
        pic->ResKey = key;
        row->TerrainPicData.push_back(pic);
    }
    SceneTerrainPicConfigDataPool::Instance().Add(row->SceneName, row);

    SceneObject* node = SceneObject::Create("Terrain");
    // A place away from the origin, so that the reset done by Init shows.
    node->GetTransform().SetLocalPosition(Vector3{5, 6, 7});
    auto* flag = node->AddComponent<SceneTerrainFlag>();
    EXPECT_EQ(SceneTerrainFlag::Instance(), flag);
    flag->Init();
    EXPECT_EQ(node->GetTransform().LocalPosition(), Vector3{});
    EXPECT_FALSE(flag->Read("map_unknown"));
    // No value at all, as opposed to an empty list: nothing has been read successfully yet.
    EXPECT_FALSE(flag->TerrainPics.has_value());
    ASSERT_TRUE(flag->Read("map_harbour"));
    EXPECT_EQ(*flag->TerrainPics, (std::vector<std::string>{"harbour_0", "harbour_1", "harbour_2"}));
    // The operands run left to right, so the size is looked at after the failed read.
    EXPECT_TRUE(flag->Read("map_unknown") == false && flag->TerrainPics->size() == 3u)
        << "a failed read keeps the pictures";

    Object::DestroyImmediate(node);
    EXPECT_EQ(SceneTerrainFlag::Instance(), nullptr);
}

} // namespace
