/*
 * Fetches the key and IV texts of the table cipher from the deployment settings on each call,
 * passing a built-in default along, and words the error for a table file that cannot be
 * deciphered.
 */
#include "framework/crypto/ConfigDefine.h"

#include "framework/settings/DeploymentSettings.h"

namespace CorvaFramework
{

std::string ConfigDefine::CFGFILE_KEY()
{
    return DeploymentSettings::GetSecret(KeySetting, "wm3kbnxc#2fs&v8pj+4t!ghd");
}

std::string ConfigDefine::CFGFILE_IV()
{
    return DeploymentSettings::GetSecret(IvSetting, "Tn2bNb2Pd+Bx4Fr4Ei2ZlD==");
}

std::string ConfigDefine::DecipherFailure(std::string_view table, std::string_view file)
{
    return std::string(table) + " : the table file " + std::string(file) +
           " cannot be deciphered; it is damaged, or the settings " + std::string(KeySetting) + " and " +
           std::string(IvSetting) + " are not the ones it was enciphered with";
}

} // namespace CorvaFramework
