#pragma once
// Keeps a section as its bytes, knowing only its shape (chat history and settings, commands, friend
// chat, channel data): the archive has no section lengths, so the shape is enough to find where it
// ends; it writes the bytes back unchanged. The manager stood these in for the archivers before they
// were built, so archives of that time hold exactly what they read. Before any load it writes the
// section's empty form, whose fields all read as their defaults.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/archive/Archiver.h"

namespace CorvaGame
{

class KeptSectionArchiver : public Archiver
{
public:
    // Reads past one section, throwing on damaged bytes.
    using Skimmer = std::function<void(CorvaFramework::BinaryReader&)>;

    KeptSectionArchiver(Skimmer skimmer, std::vector<uint8_t> emptySection);

    // The shapes of the sections kept this way.
    static std::unique_ptr<KeptSectionArchiver> SaveRecord();
    static std::unique_ptr<KeptSectionArchiver> Command();
    static std::unique_ptr<KeptSectionArchiver> FriendChatRecord();
    static std::unique_ptr<KeptSectionArchiver> ChannelData();

    void GetArchiver(CorvaFramework::BinaryWriter& writer) override;
    void SetArchiver(CorvaFramework::BinaryReader& reader) override;
    void SetData(const std::string& /*key*/, const Boxed& /*value*/) override {}
    Boxed GetData(const std::string& /*key*/) override { return {}; }
    void UnRemindPwd(const std::string& /*key*/) override {}

    const std::vector<uint8_t>& Section() const { return m_Section; }

private:
    Skimmer m_Skimmer;
    std::vector<uint8_t> m_Section;
};

} // namespace CorvaGame
