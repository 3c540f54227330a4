#pragma once
// Constants of the table file forms. The key and IV texts of the table cipher are deployment settings
// ("table.cipher.key" and "table.cipher.iv", both secret) whose built-in defaults are the shipped values.

#include <string>
#include <string_view>

namespace CorvaFramework
{

class ConfigDefine
{
public:
    static constexpr std::string_view CFGFILE_EXT = ".png";   // binary and expanded binary forms
    static constexpr std::string_view CFGFILE_E_EXT = ".mce"; // encrypted XML source
    static constexpr std::string_view CFGFILE_J_EXT = ".mcs"; // compressed text form

    static constexpr std::string_view KeySetting = "table.cipher.key";
    static constexpr std::string_view IvSetting = "table.cipher.iv";

    // Never log these.
    static std::string CFGFILE_KEY();
    static std::string CFGFILE_IV();
};

} // namespace CorvaFramework
