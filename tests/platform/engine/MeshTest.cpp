/*
 * Checks which triangle lists a mesh accepts and how several meshes are combined into one.
 * Triangle lists are validated against the current vertices, so vertices have to be set before
 * triangles, and setting fewer vertices later can empty a sub-mesh. Combining appends the vertices
 * of the parts, optionally moved by their matrices, and shifts the indices to match.
 */
#include "platform/engine/Mesh.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// The tolerance absorbs the rounding of the rotation, which does not give exact zeros.
void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual.ToString();
}

std::shared_ptr<Mesh> Triangle(const char* name)
{
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2}, 0));
    return mesh;
}

class MeshTest : public EngineTest
{
};

TEST_F(MeshTest, TrianglesMustIndexTheVerticesInWholeTriangles)
{
    Mesh mesh("quad");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    struct Case
    {
        std::vector<int> triangles;
        int subMesh;
        bool accepted;
    } cases[] = {
        {{0, 1, 2}, 0, true},    {{0, 2, 3}, 1, true}, {{0, 1}, 0, false},
        {{0, 1, 4}, 0, false},   {{0, -1, 2}, 0, false}, {{0, 1, 2}, 5, false},
        {{0, 1, 2}, -1, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(mesh.SetTriangles(c.triangles, c.subMesh), c.accepted) << c.subMesh;
    }
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(mesh.GetTriangles(7).empty());
    // One error for each of the five refused lists; reading the absent sub-mesh 7 adds none.
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 5u);

    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mesh.GetTriangles(1).empty()) << "its corner 3 is gone";
}

TEST_F(MeshTest, CombinedPartsArePlacedByTheirMatricesAsSubMeshesOrMerged)
{
    SceneObject* moved = SceneObject::Create("moved");
    moved->GetTransform().SetPosition({10, 0, 0});
    SceneObject* turned = SceneObject::Create("turned");
    turned->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    turned->GetTransform().SetLocalScale({2, 2, 2});

    const std::vector<CombineInstance> parts = {
        {Triangle("a"), 0, LocalToWorldMatrix(moved->GetTransform())},
        {nullptr, 0, Matrix4x4::identity()},
        {Triangle("b"), 0, LocalToWorldMatrix(turned->GetTransform())},
    };
    Mesh separate("combined");
    separate.CombineMeshes(parts, false, true);
    ASSERT_EQ(separate.Vertices().size(), 6u);
    ExpectNear(separate.Vertices()[1], {11, 0, 0});
    // Scaled 2, then turned 90 degrees about y: +x goes to -z.
    ExpectNear(separate.Vertices()[4], {0, 0, -2});
    ExpectNear(separate.Vertices()[5], {0, 2, 0});
    ASSERT_EQ(separate.SubMeshCount(), 3) << "one per part, the missing one empty";
    EXPECT_EQ(separate.GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(separate.GetTriangles(1).empty());
    // Part "b" starts at vertex 3, so its indices 0, 1, 2 become 3, 4, 5; the null part adds no
    // vertices.
    EXPECT_EQ(separate.GetTriangles(2), (std::vector<int>{3, 4, 5}));
    // Logged for the null part, which does not stop the others from being combined.
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 1u);

    Mesh merged("merged");
    merged.CombineMeshes({parts[0], parts[2]}, true, false);
    ASSERT_EQ(merged.SubMeshCount(), 1);
    EXPECT_EQ(merged.GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ExpectNear(merged.Vertices()[4], {1, 0, 0}); // without matrices
}

} // namespace
} // namespace CorvaTest
