// corva-pack: writes the encrypted and packed files the client reads, for tests and sample content.
//   corva-pack aes IN OUT          AES under the framework pair (crypto.key / crypto.iv)
//   corva-pack aes-table IN OUT    AES under the table-file pair (table.cipher.key / table.cipher.iv)
//   corva-pack zipbytes IN OUT     the length-prefixed single-entry zip envelope
//   corva-pack zip FOLDER OUT      a zip archive of the folder tree
//   corva-pack upk FOLDER OUT      the uncompressed folder pack
//   corva-pack lzma IN OUT         LZMA-alone
//   corva-pack script FOLDER OUT   the enciphered scripts, their load list and the window scripts' places,
//                                  as XML and packaged (lua.script.key / .iv)
//   corva-pack bundle ID FOLDER LIST OUT   an enciphered asset bundle (bundle.key / bundle.iv)
//   corva-pack table XML OUT       a setting or game table's XML file in its packaged binary form (the
//                                  table is the one whose source file has the XML's name); an OUT
//                                  folder gets the table's own binary name ("<hash>.png")
// Keys come from the deployment settings of the working folder (--settings DIR to name another), so
// no key is ever given on the command line. Exit code 0 on success, 1 with one line on stderr.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/gui/controls/CurveLayoutGroupTemplates.h"
#include "framework/model/EffectBehaviourTemplates.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/GZipUtility.h"
#include "framework/utility/LzmaUtility.h"
#include "framework/utility/PathUtility.h"
#include "tables/engine/TableRegistry.h"
#include "tools/packer/ScriptPack.h"

namespace
{

using namespace CorvaFramework;

std::vector<uint8_t> Read(const std::string& path)
{
    auto bytes = FileUtility::ReadAllBytes(path);
    if (!bytes)
    {
        throw std::runtime_error(path + ": no such file");
    }
    return std::move(*bytes);
}

// The registered table whose source file is named as the XML file is, read from it and written in the
// binary form the client loads from its package.
void PackTable(const std::string& in, const std::string& out)
{
    CorvaTables::RegisterTables();
    const std::string name = PathUtility::GetFileName(in);
    for (auto* list :
         {&FrameworkSettingDataPoolsInfo::GetDataPools(),
          &CorvaGame::GameSettingDataPoolsInfo::GetDataPools(), &CorvaGame::DBDataPoolsInfo::GetDataPools()})
    {
        for (IDataPool* pool : *list)
        {
            if (pool == nullptr || PathUtility::GetFileName(pool->Path()) != name)
            {
                continue;
            }
            const LoadResult result = pool->FromFile(in, false);
            if (result.Kind() == LoadKind::Missing)
            {
                throw std::runtime_error(in + ": no such file");
            }
            if (!result.Succeeded())
            {
                throw std::runtime_error(in + ": " + result.Text().value_or(std::string()));
            }
            // A folder receives the file under the table's own binary name.
            std::error_code error;
            pool->ToBinaryFile(std::filesystem::is_directory(out, error)
                                   ? (std::filesystem::path(out) / (pool->HashName() + ".png")).string()
                                   : out);
            return;
        }
    }
    throw std::runtime_error(in + ": no table reads a file of that name");
}

int Usage()
{
    std::fputs("usage: corva-pack [--settings DIR] aes|aes-table|zipbytes|zip|upk|lzma|script|table IN OUT, "
               "or bundle ID FOLDER LIST OUT\n",
               stderr);
    return 1;
}

} // namespace

int BundlePackMain(const std::string& settings, int argc, char** argv);

int main(int argc, char** argv)
{
    int at = 1;
    std::string settings = ".";
    if (argc > 2 && std::string_view(argv[1]) == "--settings")
    {
        settings = argv[2];
        at = 3;
    }
    if (argc > at && std::string_view(argv[at]) == "bundle")
    {
        // Templates may carry the client's effect behaviours and the GUI's curve layout groups; the packer
        // checks them as the client does.
        CorvaFramework::RegisterEffectBehaviourTemplates();
        CorvaFramework::RegisterCurveLayoutTemplates();
        return BundlePackMain(settings, argc - at - 1, argv + at + 1);
    }
    if (argc - at != 3)
    {
        return Usage();
    }
    const std::string command = argv[at];
    const std::string in = argv[at + 1];
    const std::string out = argv[at + 2];
    try
    {
        DeploymentSettings::Load(settings, "");
        if (command == "aes")
        {
            FileUtility::ReplaceFile(
                out, CryptoUtility::AESEncryptData(Read(in), CryptoUtility::Key(), CryptoUtility::IvKey()));
        }
        else if (command == "aes-table")
        {
            FileUtility::ReplaceFile(out, CryptoUtility::AESEncryptData(Read(in), ConfigDefine::CFGFILE_KEY(),
                                                                        ConfigDefine::CFGFILE_IV()));
        }
        else if (command == "zipbytes")
        {
            FileUtility::ReplaceFile(out, GZipUtility::ZipBytes(Read(in)));
        }
        else if (command == "zip")
        {
            GZipUtility::CompressionFileOrDir(in, out);
        }
        else if (command == "upk")
        {
            LzmaPackUtility::Pack::PackFolder(in, out);
        }
        else if (command == "script")
        {
            CorvaPack::PackScripts(in, out);
            // The client reads both tables in their packaged form.
            const std::filesystem::path settings = std::filesystem::path(out) / "Config" / "FrameworkSetting";
            PackTable((settings / "LuaFiles.xml").string(), settings.string());
            PackTable((settings / "LuaFileCorrespondence.xml").string(), settings.string());
        }
        else if (command == "table")
        {
            PackTable(in, out);
        }
        else if (command == "lzma")
        {
            LzmaUtility::CompressFile(in, out);
        }
        else
        {
            return Usage();
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "corva-pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
