#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

class Mesh;
class Transform;

// One mesh's part in a combine: the mesh, which of its sub-meshes, and the matrix its vertices are
// placed with.
struct CombineInstance
{
    std::shared_ptr<Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform;
};

// The transform's placement from its local space to the world's, as a matrix.
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

// Vertices and sub-meshes (each a list of triangle corners indexing the vertices). Nothing is drawn; a
// renderer draws sub-mesh i with its material i.
class Mesh
{
public:
    explicit Mesh(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::vector<Vector3>& Vertices() const noexcept { return m_vertices; }
    // Sub-meshes whose corners no longer index a vertex are emptied (logged).
    void SetVertices(std::vector<Vector3> vertices);

    int SubMeshCount() const noexcept { return static_cast<int>(m_subMeshes.size()); }
    // Empty for a sub-mesh that does not exist.
    const std::vector<int>& GetTriangles(int subMesh) const;
    // The next sub-mesh index (SubMeshCount()) adds one. Refused (logged) for any other missing
    // sub-mesh, a corner count that is no multiple of three, or a corner outside the vertices.
    bool SetTriangles(std::vector<int> triangles, int subMesh);

    // Replaces the mesh by the combine's parts, their vertices placed by their matrices (with
    // useMatrices). mergeSubMeshes: one sub-mesh of all parts; otherwise one per part, in order. A part
    // without a mesh or with a sub-mesh it lacks adds no vertices (and, unmerged, an empty sub-mesh, so
    // the order of the others stays), with one log line.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true);

private:
    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<std::vector<int>> m_subMeshes;
};

} // namespace Platform::Engine
