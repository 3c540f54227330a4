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

    // The error line of a table file that does not decipher: it names the table and the file, and the
    // settings (never their values), since a wrong key fails every table the same way damage fails one.
    static std::string DecipherFailure(std::string_view table, std::string_view file);
};

} // namespace CorvaFramework
