// A downloaded terrain picture on arbitrary bytes, as the streaming actions take it: the unpack of the
// enciphered, packed file with the table cipher, then the picture decode into a slice texture. A picture
// within the size limits or a refusal, never a crash or an allocation past the caps.
#include <cstdint>
#include <span>

#include "framework/crypto/ConfigDefine.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ImageConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        Platform::Engine::EngineLog::SetConsoleEnabled(false);
        CorvaFramework::CDebug::SetConsole([](CorvaFramework::LogKind, const std::string&) {});
        CorvaFramework::CDebug::LogLv = CorvaFramework::LogLevel::Close; // unflushed lines would pile up
        CorvaFramework::CDebug::UseOutPutFile = false;
        return true;
    }();
    (void)quiet;
    using namespace Platform::Engine;
    CorvaFramework::NativeRuntime::ByteArray picture;
    if (!CorvaFramework::NativeRuntime::UnZipEncryptBytes(std::span<const uint8_t>(data, size), picture,
                                                          CorvaFramework::ConfigDefine::CFGFILE_KEY(),
                                                          CorvaFramework::ConfigDefine::CFGFILE_IV()) ||
        !picture)
    {
        return 0;
    }
    Texture2D texture(256, 256, TextureFormat::ETC2_RGBA1, false);
    if (ImageConversion::LoadImage(texture, picture->Bytes()))
    {
        const auto pixels = static_cast<std::int64_t>(texture.Width()) * texture.Height();
        if (texture.Width() > ImageConversion::MaxSide || texture.Height() > ImageConversion::MaxSide ||
            pixels > ImageConversion::MaxPixels)
        {
            __builtin_trap();
        }
    }
    return 0;
}
