#pragma once
// The launcher's first state: network check, run-time environment, the packaged boot configuration
// with the local and remote client-version description merged in, the extended operator address list
// and the native-library version list, then on to the client validation.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/download/DownloadTask.h"
#include "game/launcher/LauncherStates.h"

class BootData;
class ClientVersion;

namespace CorvaGame
{

class SetupState : public LauncherFSMState,
                   public CorvaFramework::IDownloadEventHandler,
                   public std::enable_shared_from_this<SetupState>
{
public:
    // The setting keys of the four fallback update hosts (scheme and host, no path), in their order.
    static const std::vector<std::string>& FallbackHostKeys();
    static std::vector<std::string> FallbackHosts();
    // The setting that names the remote client-version description in place of the packaged row's
    // address.
    static constexpr const char* ClientVersionUrlKey = "launcher.clientversion.url";
    static std::string ClientVersionAddress(const ClientVersion& row);

    LauncherAction ID() const override { return LauncherAction::Setup; }

    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

    // The configured addresses, then each fallback host with the first address's path unless that exact
    // address is configured already. None (the list stays) when it is empty or its first address has no
    // scheme and host.
    static std::optional<std::string> ExtendOemList(const std::string& oemUrl,
                                                    const std::vector<std::string>& fallbackHosts);
    // Copies the row's addresses over the boot entry unless its product is empty or the placeholder.
    static bool MergeClientVersion(BootData& boot, const ClientVersion* row);

    uint8_t DownStatus() const { return m_IsDownStatus.load(); }

protected:
    void OnInitialization() override;
    void OnEnter(LauncherAction lastStateID) override;
    void OnExit() override {}

private:
    void CheckNetwork();
    void ExcuteEnter();
    static void OnInitEnvir();
    static bool ReadClientVersionConfig();
    bool DownloadClientVersionFile();
    void OnLoadRemoteClientVersion(const std::string& text);
    void OnBootHandle();
    static void OnParse_VRPL_OEMLIST_ONLY_ONE_URL_CASE(BootData& boot);
    static void OnBootFailed();
    void BootSucessed();

    // 0 not handled yet, 1 downloaded and read, 2 downloaded but unreadable.
    std::atomic<uint8_t> m_IsDownStatus{0};
};

} // namespace CorvaGame
