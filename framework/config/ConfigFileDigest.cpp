/*
 * Forwards to FileUtility's MD5 helper, so callers need not include that helper's header.
 */
#include "framework/config/ConfigFileDigest.h"

#include "framework/utility/FileUtility.h"

namespace CorvaFramework::ConfigFileDigest
{

std::string Of(const std::string& file)
{
    return FileUtility::GetMD5HashFromFile(file);
}

} // namespace CorvaFramework::ConfigFileDigest
