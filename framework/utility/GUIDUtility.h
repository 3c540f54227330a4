#pragma once

#include <string>

namespace CorvaFramework
{

class GUIDUtility
{
public:
    // A practically unique id of up to 16 lowercase hexadecimal digits: the wrapping product of a fresh
    // random GUID's bytes (each plus one), less the local time in ticks.
    static std::string Generate_String_16();

    GUIDUtility() = delete;
};

} // namespace CorvaFramework
