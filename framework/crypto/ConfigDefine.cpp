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
    return DeploymentSettings::GetSecret(IvSetting, "Tn8cWq2Lm+Hs5Ve0Xa3KpB==");
}

} // namespace CorvaFramework
