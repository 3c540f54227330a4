#pragma once
// Bundle files are stored enciphered whole: the AES form of the framework's crypto utility under the
// bundle key and IV, with no header. The pair is configuration (deployment settings, secret), the same
// everywhere bundles are packed or read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine
{
class Material;
class SceneObject;
} // namespace Platform::Engine

namespace CorvaFramework
{

class BundleUtility
{
public:
    static constexpr std::string_view KeySetting = "bundle.key";
    static constexpr std::string_view IvKeySetting = "bundle.iv";
    // 24 ASCII characters, and the Base64 text of 16 bytes. Never log them.
    static std::string Key();
    static std::string IvKey();

    // The plain bundle, or false with a null output (null input, a cipher failure; logged).
    static bool BundleUnPack(const std::optional<std::vector<uint8_t>>& packed,
                             std::optional<std::vector<uint8_t>>& output);
    static std::vector<uint8_t> Encipher(std::span<const uint8_t> plain);
    // Enciphers the file in place: the result goes to "<name without extension>.temp" beside it, which
    // then replaces the source by a rename, so a failure leaves the source as it was. Throws on failure.
    static void BundlePack(const std::string& fileName);
    // Every "\" and "/" becomes the platform separator; with the flag one is appended unless present.
    static std::string FixedPathSeparators(std::string_view path, bool trailingSeparator);
    // The editor's rebinding of bundle materials to the engine's shaders: children first, then every
    // shared material of every renderer takes the loaded shader of its shader's name. A material whose
    // shader no loaded bundle made keeps the one it has.
    static void ReBindShaderInWin(Platform::Engine::SceneObject* go);
    static void ReBindShaderInWin(Platform::Engine::Material* material);
};

} // namespace CorvaFramework
