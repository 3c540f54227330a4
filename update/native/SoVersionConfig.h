#pragma once
// The native-library version list "SoVersion.xml": its fetched bytes become the rows of the native
// version pool. Main thread.

#include <cstdint>
#include <span>

#include "framework/base/Singleton.h"

namespace CorvaGame
{

class SoVersionConfig : public CorvaFramework::Singleton<SoVersionConfig>
{
public:
    // Decodes the bytes (GB2312) and refills the pool from them. Text that is not a document leaves
    // the pool as it was and still answers true, as the pool's own error is not looked at; false only
    // when decoding or the pool throws.
    bool Read(std::span<const uint8_t> bytes);
};

} // namespace CorvaGame
