#pragma once

namespace CorvaFramework
{

// Kept for the shape of the config helpers; it has no operations.
class JsonFile
{
};

} // namespace CorvaFramework
