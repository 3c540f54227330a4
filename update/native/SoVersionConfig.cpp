#include "update/native/SoVersionConfig.h"

#include <exception>
#include <string>

#include "framework/log/CDebug.h"
#include "tables/launcher.h"

namespace CorvaGame
{

bool SoVersionConfig::Read(std::span<const uint8_t> bytes)
{
    using CorvaFramework::CDebug;
    try
    {
        SoVersionDataPool& pool = SoVersionDataPool::Instance();
        const std::string text = pool.Encoding().GetString(bytes);
        CDebug::Log(text);
        (void)pool.FromXml(text, false);
        CDebug::Log("读取SoVersion.xml成功！");
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace CorvaGame
