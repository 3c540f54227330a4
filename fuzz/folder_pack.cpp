// The folder pack directory on arbitrary bytes: records checked against the bytes, or a
// std::exception; every path is then put through the confinement the unpacker uses.
#include <cstdint>
#include <exception>
#include <span>

#include "framework/utility/LzmaUtility.h"
#include "framework/utility/PathConfinement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const auto files =
            CorvaFramework::LzmaPackUtility::UnPack::ReadDirectory(std::span<const uint8_t>(data, size));
        for (const auto& file : files)
        {
            (void)CorvaFramework::PathConfinement::RelativeName(file.m_Path);
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
