/*
 * Tests rays against a collider's mesh, taking the nearest triangle hit on either face. Vertices
 * are moved to world space with the object's current transform on every cast, so a moved object
 * needs no update call. A mesh that has vertices but no triangles is tested as its bounding box
 * instead. The mesh is either set explicitly or picked up from the object's mesh filter on waking;
 * without one, every cast misses.
 */
#include "platform/engine/MeshCollider.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine
{

namespace
{

// The distance along the ray to the triangle (either face), or a negative value when it misses.
float RayTriangle(const Ray& ray, Vector3 a, Vector3 b, Vector3 c)
{
    const Vector3 edge1 = b - a;
    const Vector3 edge2 = c - a;
    const Vector3 p = Vector3::Cross(ray.direction, edge2);
    const float determinant = Vector3::Dot(edge1, p);
    // The determinant is near zero when the ray runs parallel to the triangle or the triangle has
    // no area. Its sign tells the faces apart, so testing the magnitude keeps both.
    if (std::fabs(determinant) < 1e-12f)
    {
        return -1.0f;
    }
    const Vector3 s = ray.origin - a;
    const float u = Vector3::Dot(s, p) / determinant;
    if (u < 0.0f || u > 1.0f)
    {
        return -1.0f;
    }
    const Vector3 q = Vector3::Cross(s, edge1);
    const float v = Vector3::Dot(ray.direction, q) / determinant;
    // u and v are the weights of b and c, and a gets the rest, 1 - u - v. With u = 0.7 and v = 0.5
    // that would be -0.2, a point beyond the edge from b to c.
    if (v < 0.0f || u + v > 1.0f)
    {
        return -1.0f;
    }
    // Negative when the triangle lies behind the ray's origin, which the caller treats as a miss.
    return Vector3::Dot(edge2, q) / determinant;
}

bool HasTriangles(const Mesh& mesh)
{
    for (int i = 0; i < mesh.SubMeshCount(); ++i)
    {
        if (!mesh.GetTriangles(i).empty())
        {
            return true;
        }
    }
    return false;
}

} // namespace

void MeshCollider::Awake()
{
    const auto* filter = GetComponent<MeshFilter>();
    // A mesh that is already set wins. The filter is read only here, so giving it another mesh
    // later does not change the collider.
    if (!m_mesh && filter != nullptr)
    {
        m_mesh = filter->SharedMesh();
    }
}

void MeshCollider::DumpState(ComponentDump& out) const
{
    out.Text("mesh", m_mesh ? m_mesh->Name() : std::string_view("none"));
    Collider::DumpState(out);
}

bool MeshCollider::RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    if (!m_mesh || m_mesh->Vertices().empty())
    {
        return false;
    }
    const Mesh& mesh = *m_mesh;
    const auto& vertices = mesh.Vertices();
    const Transform& transform = GetSceneObject().GetTransform();
    if (!HasTriangles(mesh))
    {
        // Starting from a real vertex instead of zero keeps the origin out of the box when the
        // mesh lies away from it.
        Vector3 low = vertices.front();
        Vector3 high = vertices.front();
        for (const Vector3& vertex : vertices)
        {
            low = {std::min(low.x, vertex.x), std::min(low.y, vertex.y), std::min(low.z, vertex.z)};
            high = {std::max(high.x, vertex.x), std::max(high.y, vertex.y), std::max(high.z, vertex.z)};
        }
        return RaycastLocalBox(transform, (low + high) * 0.5f, high - low, ray, maxDistance, hit);
    }
    const Matrix4x4 toWorld = LocalToWorldMatrix(transform);
    std::vector<Vector3> world(vertices.size());
    std::transform(vertices.begin(), vertices.end(), world.begin(),
                   [&](Vector3 vertex) { return toWorld.MultiplyPoint3x4(vertex); });
    bool found = false;
    float nearest = maxDistance;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh)
    {
        const auto& corners = mesh.GetTriangles(subMesh);
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        {
            // The corners are used unchecked, relying on Mesh to keep them within its vertices.
            const Vector3 a = world[static_cast<std::size_t>(corners[i])];
            const Vector3 b = world[static_cast<std::size_t>(corners[i + 1])];
            const Vector3 c = world[static_cast<std::size_t>(corners[i + 2])];
            const float distance = RayTriangle(ray, a, b, c);
            // The first hit may lie exactly at maxDistance, while later ones must be strictly
            // nearer, so of two triangles at equal distance the first one stays.
            if (distance >= 0.0f && (found ? distance < nearest : distance <= nearest))
            {
                nearest = distance;
                found = true;
                const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
                // The normal is turned to face against the ray, whichever way the triangle is
                // wound.
                hit.normal = Vector3::Dot(normal, ray.direction) > 0.0f ? -normal : normal;
            }
        }
    }
    if (found)
    {
        hit.distance = nearest;
        hit.point = ray.GetPoint(nearest);
    }
    return found;
}

} // namespace Platform::Engine
