// corva-pack bundle ID FOLDER LIST OUT: packs the files a list names into one enciphered bundle.
// LIST has one asset a line, "<kind> <name> <file>" (kind: template, texture, sprite, audio, material,
// shader, text, clip, data, font; the file relative to FOLDER and confined to it); empty lines and lines
// starting with "#" are skipped. OUT is the bundle container enciphered whole under the bundle key and IV.
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "framework/resource/BundleUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "platform/engine/AssetBundle.h"
#include "platform/runtime/NumberText.h"

namespace
{

using namespace CorvaFramework;
using Platform::Engine::AssetBundleContents;

std::vector<uint8_t> ReadConfined(const std::string& folder, const std::string& name)
{
    std::string why;
    const auto path = PathConfinement::Confine(folder, name, &why);
    if (!path)
    {
        throw std::runtime_error(name + ": " + why);
    }
    auto bytes = FileUtility::ReadAllBytes(*path);
    if (!bytes)
    {
        throw std::runtime_error(*path + ": no such file");
    }
    return std::move(*bytes);
}

AssetBundleContents ReadList(uint32_t id, const std::string& folder, const std::string& list)
{
    const std::vector<uint8_t> text = ReadConfined(folder, list);
    std::istringstream lines(std::string(text.begin(), text.end()));
    AssetBundleContents contents{id, {}};
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#')
        {
            continue;
        }
        std::istringstream fields(line);
        std::string kind, name, file, extra;
        fields >> kind >> name >> file;
        const auto assetKind = Platform::Engine::AssetKindFromName(kind);
        if (file.empty() || (fields >> extra) || !assetKind)
        {
            throw std::runtime_error(list + ":" + std::to_string(number) + ": expected \"<kind> <name> <file>\"");
        }
        contents.entries.push_back({name, *assetKind, ReadConfined(folder, file)});
    }
    return contents;
}

} // namespace

int BundlePackMain(const std::string& settings, int argc, char** argv)
{
    if (argc != 4)
    {
        std::fputs("usage: corva-pack [--settings DIR] bundle ID FOLDER LIST OUT\n", stderr);
        return 1;
    }
    std::uint64_t id = 0;
    if (Platform::Runtime::ReadUnsigned(argv[0], UINT32_MAX, id) != Platform::Runtime::ParseResult::Ok)
    {
        std::fputs("corva-pack: the bundle id must be a number\n", stderr);
        return 1;
    }
    try
    {
        DeploymentSettings::Load(settings, "");
        const auto contents = ReadList(static_cast<uint32_t>(id), argv[1], argv[2]);
        const auto plain = Platform::Engine::AssetBundleFormat::Write(contents);
        FileUtility::ReplaceFile(argv[3], BundleUtility::Encipher(plain));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "corva-pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
