/*
 * Keeps a small binary mark file with the client's type, version, build time and verification
 * codes in the persistent data folder. SaveMark refills Mark from the boot configuration through
 * Gen, encodes it and replaces the file; ReadMark goes the other way. Encode and Decode must keep
 * the same field order, as the format carries no field names. Exceptions while the file is read or
 * written are logged and returned as false.
 */
#include "game/app/Versions.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "framework/log/CDebug.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/utility/FileUtility.h"
#include "platform/engine/Application.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{
// A value that the enum's member table lacks becomes its number as text, so the mark still tells
// such types apart.
std::string ClientTypeName(ApplicationType type)
{
    for (const auto& [name, value] : CorvaFramework::Columns::EnumMembers<ApplicationType>::members)
    {
        if (value == type)
        {
            return name;
        }
    }
    return std::to_string(static_cast<int32_t>(type));
}
} // namespace

std::string Versions::MarkPath()
{
    return Platform::Engine::Application::PersistentDataPath() + "/" + MARK_FILE;
}

bool Versions::HasMark() const
{
    std::error_code error;
    // The form with an error code gives false on a failed lookup instead of throwing. A folder of
    // that name does not count as a mark.
    return std::filesystem::is_regular_file(MarkPath(), error);
}

bool Versions::ReadMark()
{
    try
    {
        auto bytes = CorvaFramework::FileUtility::ReadAllBytes(MarkPath());
        if (!bytes)
        {
            throw std::runtime_error("no file");
        }
        // Decode returns a whole mark or throws before the assignment, so a corrupt file leaves
        // the earlier Mark unchanged.
        Mark = Decode(*bytes);
        return true;
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("The version mark {0} is unreadable: {1}", std::string(MARK_FILE),
                         std::string(e.what()));
        return false;
    }
}

void Versions::Gen()
{
    auto& pool = BootConfigDataPool::Instance();
    const std::shared_ptr<BootData> boot = pool.GetBoot(-1, false);
    Mark.ClientType = ClientTypeName(pool.GetClientType());
    // Without a boot entry the version comes from the pool, and the codes already in Mark stay as
    // they were.
    Mark.ClientVersion = boot ? boot->Version : pool.GetClientVersion();
    Mark.ClientBuildTime = pool.GetBuildTime();
    // The table forms read an absent list as an empty one, so a boot entry's list always counts as present.
    if (boot)
    {
        Mark.NetVerificationCodes = boot->NetVerificationCodes;
    }
}

bool Versions::SaveMark()
{
    Gen();
    try
    {
        const std::vector<uint8_t> bytes = Encode(Mark);
        CorvaFramework::FileUtility::ReplaceFile(MarkPath(), bytes);
        return true;
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("The version mark {0} cannot be written: {1}", std::string(MARK_FILE),
                         std::string(e.what()));
        return false;
    }
}

std::vector<uint8_t> Versions::Encode(const MarkFile& mark)
{
    CorvaFramework::BinaryWriter writer;
    writer.WriteString(mark.ClientType);
    writer.WriteString(mark.ClientVersion);
    writer.WriteString(mark.ClientBuildTime);
    // The count goes before the codes, because Decode has no other way to tell how many follow.
    writer.WriteInt32(static_cast<int32_t>(mark.NetVerificationCodes.size()));
    for (const std::string& code : mark.NetVerificationCodes)
    {
        writer.WriteString(code);
    }
    return writer.TakeBytes();
}

Versions::MarkFile Versions::Decode(const std::vector<uint8_t>& bytes)
{
    CorvaFramework::BinaryReader reader(bytes);
    MarkFile mark;
    mark.ClientType = reader.ReadString();
    mark.ClientVersion = reader.ReadString();
    mark.ClientBuildTime = reader.ReadString();
    const int32_t count = reader.ReadInt32();
    // Every code takes at least its length byte, so a count beyond the bytes left is corrupt.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining())
    {
        throw std::runtime_error("bad code count " + std::to_string(count));
    }
    // The check above bounds this allocation: with 3 bytes left, a count of 5 has already thrown.
    // The negative test comes first there, since the cast would turn -1 into a huge size.
    mark.NetVerificationCodes.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        mark.NetVerificationCodes.push_back(reader.ReadString());
    }
    // Leftover bytes mean that the content does not match this layout, so the mark is refused as a
    // whole.
    if (reader.Remaining() != 0)
    {
        throw std::runtime_error(std::to_string(reader.Remaining()) + " bytes after the mark");
    }
    return mark;
}

} // namespace CorvaGame
