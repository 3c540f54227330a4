// The script pack: enciphers a folder of scripts into the hash-named files the client reads, with their
// load list (the script-file table). The folder's relative paths are the scripts' logical paths
// ("Script/GUIScript/LoginUI.lua"); a file "load.list" in it names the load order, one logical path a
// line, and the scripts it leaves out follow in path order. Each script goes to OUT/<its folder>/
// <hash name>.png under the script key pair; the table goes to OUT/Config/FrameworkSetting/LuaFiles.xml
// with each stored file's digest. Window and logic scripts are asked for by file name ("GUIDriver.lua",
// a feature manager's "RoleNameLogic.lua"), so each gets a row of OUT/Config/FrameworkSetting/LuaFileCorrespondence.xml giving its logical path.
#include "tools/packer/ScriptPack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/crypto/CryptoUtility.h"
#include "framework/lua/LuaDefine.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"

namespace CorvaPack
{

namespace
{

namespace fs = std::filesystem;
using namespace CorvaFramework;

void AddPlace(pugi::xml_node& root, const std::string& fileName, const std::string& logical,
              const std::string& digest)
{
    pugi::xml_node place = root.append_child("content");
    place.append_attribute("fileName") = fileName.c_str();
    place.append_attribute("luafile") = logical.c_str();
    place.append_attribute("MD5") = digest.c_str();
}

std::vector<std::string> LoadOrder(const fs::path& folder)
{
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".lua")
        {
            found.insert(entry.path().lexically_relative(folder).generic_string());
        }
    }
    std::vector<std::string> order;
    std::ifstream list(folder / "load.list");
    for (std::string line; std::getline(list, line);)
    {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.empty() || line.front() == '#')
        {
            continue;
        }
        if (found.erase(line) == 0)
        {
            throw std::runtime_error("load.list names a script that is not in the folder: " + line);
        }
        order.push_back(line);
    }
    order.insert(order.end(), found.begin(), found.end());
    return order;
}

} // namespace

std::string ScriptHashName(const std::string& logicalPath)
{
    const std::vector<uint8_t> bytes(logicalPath.begin(), logicalPath.end());
    return CryptoUtility::GetMD5Hex(bytes);
}

void PackScripts(const std::string& in, const std::string& out)
{
    const fs::path folder(in);
    if (!fs::is_directory(folder))
    {
        throw std::runtime_error(in + ": not a folder");
    }
    pugi::xml_document table;
    auto declaration = table.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = table.append_child("root");
    pugi::xml_document places;
    places.append_copy(declaration);
    pugi::xml_node placesRoot = places.append_child("root");
    std::set<std::string> namedScripts;
    struct Named
    {
        std::string fileName;
        std::string logical;
        std::string digest;
    };
    std::vector<Named> logicScripts;
    for (const std::string& logical : LoadOrder(folder))
    {
        const std::string hashName = ScriptHashName(logical);
        const fs::path stored = fs::path(logical).parent_path() / (hashName + ".png");
        const auto target = PathConfinement::Confine(out, stored.generic_string());
        if (!target)
        {
            throw std::runtime_error(logical + ": not a path below the output folder");
        }
        const auto plain = FileUtility::ReadAllBytes((folder / logical).string());
        if (!plain)
        {
            throw std::runtime_error(logical + ": cannot be read");
        }
        const CryptoUtility::Bytes sealed =
            CryptoUtility::AESEncryptData(*plain, LuaDefine::DEFULT_KEY(), LuaDefine::DEFULT_IV());
        fs::create_directories(fs::path(*target).parent_path());
        FileUtility::ReplaceFile(*target, sealed);
        pugi::xml_node row = root.append_child("content");
        row.append_attribute("luafile") = logical.c_str();
        row.append_attribute("HashName") = hashName.c_str();
        row.append_attribute("scriptType") = static_cast<int>(LuaDefine::GetScriptType(logical));
        const std::string digest = CryptoUtility::GetMD5Hex(sealed);
        row.append_attribute("MD5") = digest.c_str();
        const std::string fileName = fs::path(logical).filename().string();
        if (const ScriptType type = LuaDefine::GetScriptType(logical); type == ScriptType::GUIScript)
        {
            if (!namedScripts.insert(fileName).second)
            {
                throw std::runtime_error(logical + ": another window script has the file name " + fileName);
            }
            AddPlace(placesRoot, fileName, logical, digest);
        }
        else if (type == ScriptType::Script)
        {
            logicScripts.push_back({fileName, logical, digest});
        }
    }
    // A logic script is reachable by file name only where no window script took the name.
    for (const auto& [fileName, logical, digest] : logicScripts)
    {
        if (namedScripts.insert(fileName).second)
        {
            AddPlace(placesRoot, fileName, logical, digest);
        }
    }
    const fs::path settings = fs::path(out) / "Config" / "FrameworkSetting";
    fs::create_directories(settings);
    for (const auto& [document, name] :
         {std::pair<const pugi::xml_document*, const char*>{&table, "LuaFiles.xml"},
          std::pair<const pugi::xml_document*, const char*>{&places, "LuaFileCorrespondence.xml"}})
    {
        std::ostringstream text;
        document->save(text, "  ", pugi::format_default, pugi::encoding_utf8);
        const std::string xml = text.str();
        FileUtility::ReplaceFile((settings / name).string(), std::vector<uint8_t>(xml.begin(), xml.end()));
    }
}

} // namespace CorvaPack
