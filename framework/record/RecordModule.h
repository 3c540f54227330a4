#pragma once
// Framework module 12, "Record": voice messages. A recording runs from the microphone for at most 30
// seconds, is cut to what was recorded, saved as a WAV file in "{persistent}/Record/", uploaded and
// renamed to the name the server stored it under; playing fetches a clip through the download engine's
// voice process unless it is in the voice folder. While either runs the two music volumes are silenced.
// Main thread, but for the download handler, which only queues its work onto the main thread.
// Of the program-wide fields, the sample rate and the suffix are constants here and the voice folder is
// SaveFilePath(); m_uploadUri and bgmVolume are members, since the kernel makes one module only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/download/DownloadTask.h"
#include "framework/kernel/Module.h"
#include "platform/engine/AudioClip.h"

namespace CorvaFramework
{

class WWWRequest;

class RecordDownloadHandler : public IDownloadEventHandler
{
public:
    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;
};

class RecordModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::RecordModule};
    static constexpr int m_maxRecordLength = 44'100;
    static constexpr const char* suffix = ".wav";
    // An upload answer longer than this is no answer.
    static constexpr std::size_t MaxAnswerBytes = 4096;

    // Registers the module with the factory ("CorvaFramework.RecordModule").
    static void RegisterFactory();

    RecordModule();
    ~RecordModule() override;
    ModuleType Type() const override { return ModuleType::RecordModule; }

    // For the script API.
    void StartRecord(const std::string& uploadUri);
    void EndRecord();
    void CancelRecord();
    void DownLoadRecord(const std::string& downloadUri, const std::string& name);

    void PlayRecord();
    std::string GetUploadUri(const std::optional<std::string>& url, const std::vector<uint8_t>& file);
    // The answer's text member "key"; none when the answer is no JSON object of at most MaxAnswerBytes or
    // has no such text.
    static std::optional<std::string> GetFileName(std::string_view answer);
    // The nick name escaped for an address: unreserved marks stay, every other byte is %XX.
    static std::string EscapeName(std::string_view text);
    void NotifyChatPanel(int32_t errorCode, const std::string& text, int32_t time);

    // The download handler's work, on the main thread.
    void OnDownloaded(const std::vector<uint8_t>& data);

    // The voice folder, "{persistent}/Record/".
    static const std::string& SaveFilePath();

    // For inspection.
    bool IsRecording() const noexcept { return isRecording; }
    bool IsPlayRecord() const noexcept { return m_isPlayRecord; }
    float RealRecordTime() const noexcept { return m_realRecordTime; }
    const std::string& TmpFileName() const noexcept { return tmpFileName; }
    const std::string& Md5() const noexcept { return m_md5; }
    const std::shared_ptr<Platform::Engine::AudioClip>& Clip() const noexcept { return clip; }
    // Blocks until the running upload's request is done (tests); true when none runs or it is done.
    bool WaitUploadDone(std::chrono::milliseconds timeout) const;

protected:
    bool OnInitialization() override;
    void OnReset() override;
    void OnRelease() override {}
    void OnUpdate() override;

private:
    struct Recorded
    {
        std::string fileName;
        int32_t seconds = 0;
    };

    void BeginRecord(const std::string& uploadUri);
    void UploadRecord(const std::vector<uint8_t>& bytes);
    Platform::Routine Upload(std::string url, std::vector<uint8_t> bytes, Recorded recorded);
    void RenameRecord(const std::string& fileName, const std::string& key);
    void Download(const std::string& url, const std::string& name);
    void ShowBubble(const std::string& text);
    void StopOtherSound();
    void StartBgmSound();

    int32_t m_maxRecordTime = 30;
    float m_realRecordTime = 0;
    bool isRecording = false;
    std::shared_ptr<Platform::Engine::AudioClip> clip;
    bool m_isPlayRecord = false;
    float m_recordTime = 0;
    float m_readPlayRecordTime = 0;
    std::string tmpFileName;
    std::optional<std::string> m_playerName;
    std::vector<uint8_t> m_playerNameBuffer;
    std::string m_nameUri;
    std::optional<std::string> m_guid;
    uint32_t m_zone = 0;
    std::string m_md5;
    float fightBgVolume = 0;
    float bgmVolume = 50;
    // The volumes are saved by the first silencing only and put back once nothing needs silence.
    bool m_silenced = false;
    std::string m_uploadUri;
    std::shared_ptr<RecordDownloadHandler> handler;
    // The request of the running upload routine (owned by it).
    WWWRequest* m_uploading = nullptr;
};

} // namespace CorvaFramework
