#pragma once

#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

// A transformation matrix, row by row; points are columns multiplied from the right. Only its affine
// part (the top three rows) is used here: local-to-world placements of transforms.
struct Matrix4x4
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 identity() { return {}; }
    // The affine matrix that maps the unit axes onto `x`, `y` and `z` and the origin onto `origin`.
    static constexpr Matrix4x4 FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 origin)
    {
        Matrix4x4 result;
        const Vector3 columns[4] = {x, y, z, origin};
        for (int c = 0; c < 4; ++c)
        {
            result.m[0][c] = columns[c].x;
            result.m[1][c] = columns[c].y;
            result.m[2][c] = columns[c].z;
        }
        return result;
    }

    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
};

} // namespace Platform::Engine
