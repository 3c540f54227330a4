#pragma once
// The game override settings: the operator's key/value pairs of the first row of the override table,
// fetched as its stored binary file from the game-settings folder. Offered for tools; the start-up
// does not request it. Main thread.
//
// The pairs are outside input: a key that names no OemInfoType member, or a key given twice, ends the
// load with one logged error and LoadCall is not told.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"

class GameOvrConfig;

namespace CorvaGame
{

class GameOvr : public CorvaFramework::Singleton<GameOvr>
{
public:
    enum class OemInfoType
    {
        m_strDownloadUrl = 0,
        m_strOemSvrlstUrl,
        m_strGroupID,
        m_BakList,
        m_ChangeHost,
        m_DnsTimeout,
        m_Timeout,
        m_FirstRunUrl,
        m_CheckTrojan,
        m_AutoSelDirInstall,
        m_strDownloadUrlVPN,
        m_strOemSvrlstUrlVPN,
        m_FirstRunUrlVPN,
        m_UserResourceID,
    };

    bool IsSucessed() const { return m_IsSucessed; }
    // Told the empty text after a load, or the fetch's error text.
    std::function<void(const std::string&)> LoadCall;
    const std::shared_ptr<GameOvrConfig>& Ovr() const { return m_Ovr; }
    const std::map<OemInfoType, std::string>& OemInfos() const { return m_OemInfos; }

    // The member of that name, or false.
    static bool TryParseInfoType(const std::string& name, OemInfoType& type);

    // Fetches "<game-settings folder>1400126962.png" through the engine's web loader.
    void Request();
    void OnLoadDataCall(const std::string& url, const std::vector<uint8_t>* bytes, const std::string& error);
    // Fills the override table from its stored binary form and takes the first row's pairs; false after
    // a logged error.
    bool Load(std::span<const uint8_t> bytes);

private:
    bool m_IsSucessed = false;
    std::shared_ptr<GameOvrConfig> m_Ovr;
    std::map<OemInfoType, std::string> m_OemInfos;
};

} // namespace CorvaGame
