/*
 * Merges the meshes of several source objects into one mesh on a target object and checks the
 * target and the sources afterwards. Renderers and filters go in as two parallel lists: the index
 * of a pair is also its sub-mesh and its material slot on the target. Combining switches the
 * sources off and the target on, so the tests read the result from the target's own filter and
 * renderer.
 */
#include "framework/model/CombineMeshUtility.h"
#include "platform/engine/Mesh.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Platform::Engine;
using CorvaFramework::CombineMeshUtility;

namespace
{

class CombineMeshUtilityTest : public CorvaTest::EngineTest
{
protected:
    // A source object at `position` with a one-triangle mesh and a material of its own name.
    SceneObject* Source(const std::string& name, Vector3 position)
    {
        SceneObject* object = SceneObject::Create(name);
        object->GetTransform().SetPosition(position);
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2}, 0);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(name + "Mat"));
        return object;
    }
    static MeshRenderer* RendererOf(SceneObject* object) { return object->GetComponent<MeshRenderer>(); }
    static MeshFilter* FilterOf(SceneObject* object) { return object->GetComponent<MeshFilter>(); }
};

TEST_F(CombineMeshUtilityTest, ThreeFiltersGiveThreeSubMeshesDrawnWithTheirRenderersMaterials)
{
    SceneObject* a = Source("a", {0, 0, 0});
    SceneObject* b = Source("b", {5, 0, 0});
    SceneObject* c = Source("c", {0, 0, 7});
    SceneObject* target = SceneObject::Create("combined");
    // The target starts inactive, so finding it active afterwards proves that the combine switched
    // it on.
    target->SetActive(false);

    CombineMeshUtility::Combine(target, {RendererOf(a), RendererOf(b), RendererOf(c)},
                                {FilterOf(a), FilterOf(b), FilterOf(c)});

    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_TRUE(target->ActiveSelf());
    MeshFilter* filter = FilterOf(target);
    ASSERT_NE(filter, nullptr);
    const std::shared_ptr<Mesh>& mesh = filter->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->SubMeshCount(), 3);
    // Each source has three vertices, so the second triangle's indices 0, 1, 2 are shifted by 3.
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{3, 4, 5}));
    // Vertex 4 is b's second one: (1, 0, 0) moved by b's position (5, 0, 0). Vertex 8 is c's
    // third: (0, 1, 0) moved by (0, 0, 7).
    EXPECT_EQ(mesh->Vertices()[4], (Vector3{6, 0, 0})) << "in world space";
    EXPECT_EQ(mesh->Vertices()[8], (Vector3{0, 1, 7}));
    const auto& materials = RendererOf(target)->SharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0]->Name(), "aMat");
    EXPECT_EQ(materials[2]->Name(), "cMat");
}

TEST_F(CombineMeshUtilityTest, MissingEntriesKeepThePairsBehindThemAndASecondCombineReplacesTheFirst)
{
    SceneObject* a = Source("a", {0, 0, 0});
    SceneObject* c = Source("c", {0, 0, 7});
    SceneObject* target = SceneObject::Create("combined");
    CombineMeshUtility::Combine(target, {RendererOf(a), nullptr, RendererOf(c)}, {FilterOf(a), nullptr, FilterOf(c)});
    const std::shared_ptr<Mesh> first = FilterOf(target)->SharedMesh();
    ASSERT_EQ(first->SubMeshCount(), 3);
    // A null pair still takes a sub-mesh and a material slot, which keeps c's material at index 2.
    // It adds no vertices, so c's indices start at 3 and not at 6.
    EXPECT_TRUE(first->GetTriangles(1).empty());
    EXPECT_EQ(first->GetTriangles(2), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(RendererOf(target)->SharedMaterials()[1], nullptr);
    EXPECT_EQ(RendererOf(target)->SharedMaterials()[2]->Name(), "cMat");

    CombineMeshUtility::Combine(target, {RendererOf(c)}, {FilterOf(c)});
    // The target already had both components from the first combine; a second pair must not be
    // stacked on top of them.
    EXPECT_EQ(target->GetComponents<MeshFilter>().size(), 1u);
    EXPECT_EQ(target->GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_EQ(FilterOf(target)->SharedMesh()->SubMeshCount(), 1);

    CombineMeshUtility::Combine(nullptr, {RendererOf(a)}, {FilterOf(a)});
    EXPECT_FALSE(a->ActiveSelf()) << "still as the first combine left it";
}

} // namespace
