/*
 * Keeps a mesh's geometry consistent and merges several meshes into one. Every path that stores
 * triangles leaves their corners indexing existing vertices: the setters check them against the
 * vertex count, and combining shifts corners that were already valid in their source mesh.
 * Vertices therefore have to be set before the triangles that use them. A caller that combines
 * placed objects can take each part's matrix from the transform conversion here.
 */
#include "platform/engine/Mesh.h"

#include <algorithm>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"

namespace Platform::Engine
{

namespace
{

bool CornersFit(const std::vector<int>& triangles, std::size_t vertexCount)
{
    return std::all_of(triangles.begin(), triangles.end(),
                       [vertexCount](int corner) { return corner >= 0 && static_cast<std::size_t>(corner) < vertexCount; });
}

} // namespace

Matrix4x4 LocalToWorldMatrix(const Transform& transform)
{
    // The placement is affine, so the images of the origin and the unit axes give it whole.
    const Vector3 origin = transform.TransformPoint(Vector3::zero());
    // Subtracting the origin strips the translation: an object at (5, 0, 0) scaled by 2 maps right
    // to (7, 0, 0), which leaves the axis (2, 0, 0).
    return Matrix4x4::FromAxes(transform.TransformPoint(Vector3::right()) - origin,
                               transform.TransformPoint(Vector3::up()) - origin,
                               transform.TransformPoint(Vector3::forward()) - origin, origin);
}

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_vertices = std::move(vertices);
    for (std::vector<int>& triangles : m_subMeshes)
    {
        if (!CornersFit(triangles, m_vertices.size()))
        {
            EngineLog::LogError("Mesh " + m_name + ": triangles reference vertices it no longer has");
            // Emptied rather than erased, so later sub-meshes keep their index and with it their
            // material.
            triangles.clear();
        }
    }
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const
{
    static const std::vector<int> none;
    return subMesh >= 0 && subMesh < SubMeshCount() ? m_subMeshes[static_cast<std::size_t>(subMesh)] : none;
}

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh)
{
    if (subMesh < 0 || subMesh > SubMeshCount() || triangles.size() % 3 != 0 ||
        !CornersFit(triangles, m_vertices.size()))
    {
        EngineLog::LogError("Mesh " + m_name + ": failed setting triangles of sub-mesh " + std::to_string(subMesh));
        return false;
    }
    // Reached only after all the checks passed, so a refused call adds no sub-mesh.
    if (subMesh == SubMeshCount())
    {
        m_subMeshes.emplace_back();
    }
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    return true;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices)
{
    std::vector<Vector3> vertices;
    std::vector<std::vector<int>> subMeshes;
    if (mergeSubMeshes)
    {
        subMeshes.emplace_back();
    }
    for (std::size_t i = 0; i < combine.size(); ++i)
    {
        const CombineInstance& part = combine[i];
        if (!mergeSubMeshes)
        {
            subMeshes.emplace_back();
        }
        if (!part.mesh || part.subMeshIndex < 0 || part.subMeshIndex >= part.mesh->SubMeshCount())
        {
            EngineLog::LogError("Mesh " + m_name + ": combine part " + std::to_string(i) +
                                " has no mesh or no such sub-mesh");
            continue;
        }
        // Corners index the part's own vertices, so they move up by the number already gathered:
        // after a part with 4 vertices, corner 2 becomes 6.
        const int offset = static_cast<int>(vertices.size());
        for (const Vector3& vertex : part.mesh->Vertices())
        {
            vertices.push_back(useMatrices ? part.transform.MultiplyPoint3x4(vertex) : vertex);
        }
        std::vector<int>& target = subMeshes.back();
        for (int corner : part.mesh->GetTriangles(part.subMeshIndex))
        {
            target.push_back(corner + offset);
        }
    }
    // Stored only after the loop, because a part may be this very mesh and has to stay readable
    // until then.
    m_vertices = std::move(vertices);
    m_subMeshes = std::move(subMeshes);
}

} // namespace Platform::Engine
