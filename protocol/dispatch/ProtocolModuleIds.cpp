/*
 * Joins the module ids of Datas() with commas; the map's order makes them ascending, so ids 3, 7
 * and 16 give "3,7,16".
 */
#include "protocol/dispatch/ProtocolVerification.h"

namespace CorvaFramework
{

namespace
{

constexpr std::size_t kMaxModuleIdText = 256;

} // namespace

std::string ProtocolVerification::ModuleIdText()
{
    std::string text;
    for (const auto& [moduleId, data] : Datas())
    {
        text += std::to_string(moduleId);
        text += ',';
    }
    // pop_back on an empty string is undefined, so an empty map skips it.
    if (!text.empty())
    {
        text.pop_back();
    }
    if (text.size() > kMaxModuleIdText)
    {
        text.resize(kMaxModuleIdText);
    }
    return text;
}

} // namespace CorvaFramework
