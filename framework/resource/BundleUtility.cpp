/*
 * Packs and unpacks bundle files under one key pair and, separately, sets the shaders of materials
 * again by name. BundlePack and Encipher produce what BundleUnPack reads, and all take the pair
 * from Key and IvKey, so changing the pair makes bundles packed before unreadable.
 */
#include "framework/resource/BundleUtility.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "framework/crypto/CryptoUtility.h"
#include "framework/log/CDebug.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"

namespace CorvaFramework
{

std::string BundleUtility::Key()
{
    return DeploymentSettings::GetSecret(KeySetting, "CorvaBundleKey2026Packed");
}

std::string BundleUtility::IvKey()
{
    return DeploymentSettings::GetSecret(IvKeySetting, "Q20isoBHwX8qjWPQDeLmUQ==");
}

bool BundleUtility::BundleUnPack(const std::optional<std::vector<uint8_t>>& packed,
                                 std::optional<std::vector<uint8_t>>& output)
{
    // Cleared first, so each false return leaves it null. It must not be the same object as the
    // input, which this would empty.
    output.reset();
    if (!packed)
    {
        return false;
    }
    try
    {
        output = CryptoUtility::AESDecryptData(*packed, Key(), IvKey());
        return true;
    }
    catch (const std::exception& error)
    {
        // Caught here because the unpack worker calls this, and an exception leaving a thread's
        // function ends the program.
        CDebug::LogException(error);
        return false;
    }
}

std::vector<uint8_t> BundleUtility::Encipher(std::span<const uint8_t> plain)
{
    return CryptoUtility::AESEncryptData(plain, Key(), IvKey());
}

// Nothing marks a file as packed, so packing one twice enciphers it twice.
void BundleUtility::BundlePack(const std::string& fileName)
{
    auto plain = FileUtility::ReadAllBytes(fileName);
    if (!plain)
    {
        throw std::runtime_error(fileName + ": no such file");
    }
    const std::vector<uint8_t> packed = Encipher(*plain);
    std::filesystem::path temp(fileName);
    // For "ui/a.bundle" this is "ui/a.temp". Files in one folder that differ only in extension
    // share the name, so they must not be packed at the same time.
    temp.replace_filename(temp.stem().string() + ".temp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        // Closing flushes the last bytes, so the check below also catches a write that fails only
        // then.
        out.close();
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error(temp.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temp, fileName);
}

std::string BundleUtility::FixedPathSeparators(std::string_view path, bool trailingSeparator)
{
    return PathUtility::FixedPathSeparatorsForPlatform(path, trailingSeparator);
}

void BundleUtility::ReBindShaderInWin(Platform::Engine::SceneObject* go)
{
    if (go == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        ReBindShaderInWin(go->Child(i));
    }
    for (auto* renderer : go->GetComponents<Platform::Engine::Renderer>())
    {
        for (const auto& material : renderer->SharedMaterials())
        {
            // A null material can be passed on, as the overload returns on null.
            ReBindShaderInWin(material.get());
        }
    }
}

void BundleUtility::ReBindShaderInWin(Platform::Engine::Material* material)
{
    if (material == nullptr)
    {
        return;
    }
    // Setting no shader would lose the one it has; Find has logged the missing name.
    if (auto shader = Platform::Engine::Shader::Find(material->ShaderName()))
    {
        material->SetShader(std::move(shader));
    }
}

} // namespace CorvaFramework
