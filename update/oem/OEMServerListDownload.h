#pragma once
// The operator's area server list: tries the boot entry's ";"-separated request addresses in turn
// until one answers with a document that reads and is complete, hands it to the area server list pool,
// points the download engine at the document's mirrors and the native-library version fetch at its
// version-list address, and reports once per run. Main thread, except the web request's reply, which
// is handed back to the main thread.
//
// An address that HttpTransfer::AdmitsAddress refuses fails like a request that got no answer (its
// refusal line, then the lines of a failed request), with no request sent. The reply is hostile: a ciphered
// reply that does not decipher, an over-long reply, a document that does not read or is incomplete each fail
// that address with one logged line, and the next one is tried. A Start while a run is in progress begins a
// new run; the replies of the old one are dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/download/DownloadTask.h"

namespace CorvaGame
{

class OEMServerListDownload : public CorvaFramework::Singleton<OEMServerListDownload>,
                              public CorvaFramework::IDownloadEventHandler
{
public:
    // The run's state: addresses being tried, a document taken, the last address failed.
    static constexpr uint8_t DownTrying = 0;
    static constexpr uint8_t DownTaken = 1;
    static constexpr uint8_t DownFailed = 2;

    // Starts a run from the first address; `resultCall` is called exactly once per run, on the main
    // thread, with whether a document was taken: at once with false when there is no boot entry, else
    // from the main-thread queue once the last reply has been read.
    void Start(std::function<void(bool)> resultCall);

    // The addresses of the current run, in the order tried, and the index of the next one.
    const std::vector<std::string>& OEMList() const { return m_OEMList; }
    int32_t CurIndex() const { return m_CurIndex; }
    uint8_t DownStatus() const { return m_IsDownStatus; }
    // A run is waiting for a reply.
    bool IsRunning() const { return m_Running; }

    // What the last taken document named (also given to the download engine and the boot entry): the
    // mirrors of the resource update, in order, and the native-library version list address (empty
    // when the document names none).
    const std::vector<std::string>& Mirrors() const { return m_Mirrors; }
    const std::string& SoVersionUrl() const { return m_SoVersionUrl; }

    // A reply longer than this is refused before it is deciphered or read (the Base64 form of the
    // largest document the pool takes, with the tag).
    static constexpr size_t kMaxReplyBytes = 6 * 1024 * 1024;

    // The "stflag" request header's value: the device and application, ciphered for the list service.
    static std::string BuildStFlag();

    // Decodes a reply (deciphering a tagged one) and gives it to the pool; true when the pool then
    // holds a complete document. `error` receives why not; `document`, when given, the document's text
    // once the reply deciphered.
    static bool TakeReply(const std::string& reply, std::string& error, std::string* document = nullptr);
    // The same for the bytes of a downloaded file, read in the pool's encoding first.
    static bool TakeReplyBytes(const std::vector<uint8_t>& reply, std::string& error);

    // The download-task form (nothing queues such a task; the web request is the road in use). The
    // engine calls on its download threads; the work is handed to the main thread, for a run in progress
    // only. Task 0's bytes are taken as a reply; one that does not take sends again for the next
    // address. A failure is a failed request.
    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

private:
    friend class OEMServerListDownloadTestAccess;

    void OnParseDownloadOEM();
    void OnDownloadEnd(const std::string& reply);
    bool OnContinueDownload();
    void OnDownloadFailed(const std::string& file);
    void SetDownLoadUrlByOEM();
    // `queued`: the result goes through the main-thread queue (after a reply), else it is called at once.
    void EndRun(bool result, bool queued);

    uint8_t m_IsDownStatus = DownTrying;
    std::function<void(bool)> m_ResultCall;
    std::vector<std::string> m_OEMList;
    int32_t m_CurIndex = 0;
    bool m_Running = false;
    // Replaced at each Start; a reply whose run is no longer current (or whose singleton is gone) is
    // dropped.
    std::shared_ptr<int> m_Run;
    std::vector<std::string> m_Mirrors;
    std::string m_SoVersionUrl;
};

} // namespace CorvaGame
