// Voice clip decoding on arbitrary WAV bytes: a clip within the engine's limits or a DecodeError, never
// a crash, a read past the bytes or an allocation beyond what the bytes hold.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "framework/log/CDebug.h"
#include "framework/record/RecordUtility.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Clips are engine objects.
    static const std::unique_ptr<Platform::Engine::EngineInstance> engine = []
    {
        using namespace CorvaFramework;
        CDebug::SetConsole([](LogKind, const std::string&) {});
        CDebug::LogLv = LogLevel::Close;
        CDebug::UseOutPutFile = false;
        Platform::Engine::EngineOptions options;
        const auto root = std::filesystem::temp_directory_path() / "corva-fuzz-wav-clip";
        options.persistentDataPath = root / "persistent";
        options.streamingAssetsPath = root / "streaming";
        options.consoleLog = false;
        return std::make_unique<Platform::Engine::EngineInstance>(std::move(options));
    }();
    (void)engine;
    using CorvaFramework::RecordUtility;
    try
    {
        const auto clip = RecordUtility::ToAudioClip(std::span<const uint8_t>(data, size), "wav");
        if (clip == nullptr)
        {
            __builtin_trap();
        }
        const auto samples = static_cast<int64_t>(clip->Samples()) * clip->Channels();
        if (clip->Samples() < 1 || samples > Platform::Engine::AudioClip::MaxSamples ||
            samples > static_cast<int64_t>(size))
        {
            __builtin_trap();
        }
    }
    catch (const RecordUtility::DecodeError&)
    {
    }
    return 0;
}
