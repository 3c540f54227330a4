/*
 * Records voice clips, uploads them and plays them back, silencing the music meanwhile.
 * StartRecord queues BeginRecord; EndRecord, called from outside or by OnUpdate at the time limit,
 * cuts the clip and starts the Upload routine, which renames the local file to the name the server
 * answers and tells the chat panel. DownLoadRecord plays a stored clip or downloads it, and the
 * download handler brings the bytes back through the main-thread queue. Recording and playback
 * share clip and the saved volumes, so StopOtherSound must come before either begins and
 * StartBgmSound after its flag is cleared.
 */
#include "framework/record/RecordModule.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/download/DownloadModule.h"
#include "framework/download/WWWRequest.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/record/ClipName.h"
#include "framework/record/IRecordServices.h"
#include "framework/record/RecordUtility.h"
#include "framework/resource/AudioModule.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/text/LogText.h"
#include "framework/utility/FileUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTimeText.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Time.h"
#include "platform/runtime/BoxedDictionary.h"

namespace CorvaFramework
{

namespace
{

using Platform::Engine::Microphone;

// The default device.
constexpr std::string_view Device = "";

// Shared by the static SaveFilePath and the members; empty until OnInitialization sets it.
std::string& SavePath()
{
    static std::string path;
    return path;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    // The error_code form gives false instead of throwing when the path cannot be examined; a
    // directory counts as missing too.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

RecordModule* Modules::Record()
{
    return Modules::CallCondition<RecordModule>(ModuleType::RecordModule);
}

void RecordDownloadHandler::OnDownloadProcess(int64_t, const std::string&, int, int) {}

// Download passes task id 0, so other ids are not this module's. The bytes are copied into the
// queued call because it may run after this one has returned, and the module is looked up only
// then, so a module that is gone by that time is skipped.
void RecordDownloadHandler::OnDownloadSucessed(int64_t taskID, const std::string&,
                                               const std::vector<uint8_t>& data)
{
    if (taskID != 0)
    {
        return;
    }
    LoomUtility::QueueOnMainThread(
        [data]
        {
            if (RecordModule* module = Modules::Record())
            {
                module->OnDownloaded(data);
            }
        });
}

void RecordDownloadHandler::OnDownloadFailed(int64_t taskID, const std::string&)
{
    if (taskID != 0)
    {
        return;
    }
    LoomUtility::QueueOnMainThread(
        []
        {
            if (MessageModule* bus = Modules::Message())
            {
                bus->Send(CorvaGame::NOTIFY::ShowMessageBubble, std::string("播放失败"));
            }
        });
}

void RecordModule::RegisterFactory()
{
    FrameworkFactory::RegisterModule<RecordModule>("CorvaFramework.RecordModule");
}

RecordModule::RecordModule() : handler(std::make_shared<RecordDownloadHandler>()) {}

RecordModule::~RecordModule() = default;

const std::string& RecordModule::SaveFilePath()
{
    return SavePath();
}

bool RecordModule::OnInitialization()
{
    EnableMono();
    // The deferred start and the download's results come back through it.
    LoomUtility::Initialize();
    SavePath() = Platform::Engine::Application::PersistentDataPath() + "/Record/";
    return true;
}

void RecordModule::OnReset()
{
    DisableMono();
    // The request belongs to the Upload routine, which goes with its host, so this borrowed
    // pointer must not outlive it.
    m_uploading = nullptr;
}

// Runs two clocks from the frame time: one ends a recording at the limit, the other notices that a
// played clip has run its length. Both put the music back.
void RecordModule::OnUpdate()
{
    const float delta = Platform::Engine::Time::DeltaTime();
    if (isRecording)
    {
        m_realRecordTime += delta;
        if (m_realRecordTime >= static_cast<float>(m_maxRecordTime))
        {
            // Cleared first, so that the limit fires once and StartBgmSound below is not held back
            // by it.
            isRecording = false;
            if (Microphone::IsRecording(Device))
            {
                EndRecord();
            }
            else
            {
                // The device stopped by itself, so there is nothing to cut or upload; the panel
                // still needs an end message.
                NotifyChatPanel(1, "未在录音状态", 0);
            }
            StartBgmSound();
        }
    }
    if (m_isPlayRecord)
    {
        m_readPlayRecordTime += delta;
        // m_recordTime is the clip's length, set by PlayRecord; the end is judged by elapsed time,
        // not by asking the audio module.
        if (m_readPlayRecordTime >= m_recordTime)
        {
            m_isPlayRecord = false;
            StartBgmSound();
        }
    }
}

void RecordModule::StartRecord(const std::string& uploadUri)
{
    // Deferred even on the main thread: an EndRecord before the queue runs finds no recording.
    LoomUtility::QueueOnMainThread(
        [uploadUri]
        {
            if (RecordModule* module = Modules::Record())
            {
                module->BeginRecord(uploadUri);
            }
        });
}

// Starts the microphone, or returns with the state untouched when there is no upload address, no
// device or a recording already running.
void RecordModule::BeginRecord(const std::string& uploadUri)
{
    if (uploadUri.empty())
    {
        return;
    }
    if (Microphone::Devices().empty())
    {
        ShowBubble("未检测到录音设备");
        return;
    }
    if (Microphone::IsRecording(Device))
    {
        return;
    }
    // Also ends the bookkeeping of a clip being played, so its run-out cannot touch the music
    // during the recording.
    StopOtherSound();
    m_uploadUri = uploadUri;
    m_realRecordTime = 0;
    isRecording = true;
    // The clip has room for ten seconds more than the limit, so a late frame in OnUpdate still
    // finds the device recording.
    clip = Microphone::Start(Device, false, m_maxRecordTime + 10, m_maxRecordLength);
}

// Ends the recording by one of two ways: up to one second it is thrown away with a hint to the
// panel, beyond that it is cut to its real length, encoded and uploaded. Without a running
// recording it does nothing, so a call after the limit has ended it is harmless.
void RecordModule::EndRecord()
{
    if (!Microphone::IsRecording(Device) || !clip)
    {
        return;
    }
    if (m_realRecordTime <= 1.0F)
    {
        // The recording is over either way; left running, the limit would report it a second time.
        isRecording = false;
        Microphone::End(Device);
        clip->Destroy();
        clip.reset();
        NotifyChatPanel(1, "请长按发言", 0);
        StartBgmSound();
        return;
    }
    // Asked before Microphone::End, while the recording still stands. The position counts frames,
    // so 16000 frames of 2 channels need 32000 samples.
    const int position = Microphone::GetPosition(Device);
    const int channels = clip->Channels();
    std::vector<float> samples(static_cast<std::size_t>(position) * static_cast<std::size_t>(channels));
    // With nothing recorded yet there is no cut clip; bytes then stays empty and UploadRecord
    // returns after a log line.
    auto cut = position > 0
                   ? Platform::Engine::AudioClip::Create(clip->name, position, channels, clip->Frequency())
                   : nullptr;
    if (cut && clip->GetData(samples, 0))
    {
        cut->SetData(samples, 0);
    }
    // The long recording buffer is released once its samples are copied; from here clip is the cut
    // one, or null.
    clip->Destroy();
    clip = cut;
    tmpFileName = Platform::Engine::FormatDateTime(Platform::Engine::Time::LocalNow(), "yyyy-MM-dd-HH-mm-ss");
    std::vector<uint8_t> bytes;
    if (clip)
    {
        try
        {
            // A failure leaves bytes empty and is only logged, so the lines below still stop the
            // device and restore the music; an escaping exception would leave isRecording set.
            bytes = RecordUtility::FromAudioClip(*clip, tmpFileName);
        }
        catch (const std::exception& error)
        {
            CDebug::LogError("the voice file {0} was not written: {1}", tmpFileName,
                             std::string(error.what()));
        }
    }
    UploadRecord(bytes);
    // Must precede StartBgmSound, which does nothing while a recording is marked as going.
    isRecording = false;
    Microphone::End(Device);
    StartBgmSound();
}

// Drops the recording with neither upload nor message to the panel; the caller who cancels already
// knows.
void RecordModule::CancelRecord()
{
    if (!Microphone::IsRecording(Device))
    {
        return;
    }
    isRecording = false;
    Microphone::End(Device);
    if (clip)
    {
        clip->Destroy();
        clip.reset();
    }
    StartBgmSound();
}

void RecordModule::UploadRecord(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
    {
        CDebug::Test("byte数组为空");
        return;
    }
    const std::string url = GetUploadUri(m_uploadUri, bytes);
    // A reset destroyed the routine host; the next upload makes a new one instead of failing on none.
    if (Behaviour() == nullptr)
    {
        EnableMono();
    }
    // What the answer is about is kept with it: a later recording may end before it comes.
    const float seconds = std::ceil(std::min(static_cast<float>(m_maxRecordTime), m_realRecordTime));
    // Seconds are rounded up and capped: 3.2 becomes 4, and a last frame that overshot the limit
    // still gives the limit.
    Behaviour()->StartRoutine(Upload(url, bytes, Recorded{tmpFileName, static_cast<int32_t>(seconds)}));
}

// Builds the upload address with the player's area, escaped name, role id and a digest. Without an
// address or file bytes it returns the address as it came, or an empty text for none.
std::string RecordModule::GetUploadUri(const std::optional<std::string>& url,
                                       const std::vector<uint8_t>& file)
{
    if (!url || file.empty())
    {
        return url.value_or("");
    }
    IRecordServices* game = IRecordServices::Current();
    const std::string name = game != nullptr ? game->NickName() : std::string();
    // The name's bytes and escaped form are kept until the name changes. The optional tells "never
    // set" from an empty name, so the first call fills them either way.
    if (!m_playerName || *m_playerName != name)
    {
        m_playerName = name;
        m_playerNameBuffer.assign(name.begin(), name.end());
        m_nameUri = EscapeName(name);
    }
    const std::string guid = std::to_string(game != nullptr ? game->RoleGuid() : 0);
    if (!m_guid || *m_guid != guid)
    {
        m_guid = guid;
    }
    const uint32_t zone = game != nullptr ? game->AreaId() : 0;
    if (m_zone == 0 || m_zone != zone)
    {
        m_zone = zone;
    }
    // The digest covers the name's raw bytes, not the escaped ones, followed by the file's.
    std::vector<uint8_t> digested = m_playerNameBuffer;
    digested.insert(digested.end(), file.begin(), file.end());
    m_md5 = FileUtility::GetMD5HashFromBytes(digested);
    std::string address = *url;
    // The address may come with or without its closing question mark; either way exactly one
    // stands before "zone=".
    if (address.empty() || address.back() != '?')
    {
        address += '?';
    }
    return address + "zone=" + std::to_string(m_zone) + "&name=" + m_nameUri + "&guid=" + *m_guid +
           "&md5=" + m_md5;
}

// The parameters are values because the routine goes on after UploadRecord has returned;
// references to its locals would dangle at the first wait.
Platform::Routine RecordModule::Upload(std::string url, std::vector<uint8_t> bytes, Recorded recorded)
{
    WWWFilePart part;
    part.fieldName = "file";
    part.fileName = part.fieldName + ".dat";
    part.contentType = "application/octet-stream";
    part.bytes = std::move(bytes);
    // The request's own connect, stall and total time-outs bound the wait.
    const auto request = std::make_unique<WWWRequest>(url, std::move(part));
    // Lent to WaitUploadDone; the request itself is owned by this routine's frame.
    m_uploading = request.get();
    WWWRequest* waiting = request.get();
    co_await Platform::WaitUntil{[waiting] { return waiting->IsDone(); }};
    // A later upload may have put its own request here during the wait, and that one must stay.
    if (m_uploading == waiting)
    {
        m_uploading = nullptr;
    }
    if (!request->Error().empty())
    {
        CDebug::Test("{0}", request->Error());
        NotifyChatPanel(1, "上传录音失败", 0);
        co_return;
    }
    // The answer is viewed in place, which holds because the request lives until the routine ends.
    const std::vector<uint8_t>& answer = request->Bytes();
    const std::optional<std::string> key =
        GetFileName(std::string_view(reinterpret_cast<const char*>(answer.data()), answer.size()));
    // An answer that names no clip is the upload's failure: reported as a success it would hand the chat
    // an empty clip name and move the recording to "Record/.wav".
    if (!key || !ClipName::IsValid(*key))
    {
        static ReceivedValueLine s_noClip;
        s_noClip.Error("voice upload: the answer names no clip the client can keep");
        NotifyChatPanel(1, "上传录音失败", 0);
        co_return;
    }
    // Renamed before the panel hears of it, so that a DownLoadRecord for the announced name can
    // find the local file and skip the download.
    RenameRecord(recorded.fileName, *key);
    NotifyChatPanel(0, *key, recorded.seconds);
}

// Takes the clip name from a JSON object, so {"key":"a1"} gives a1. An answer that is too long,
// does not decode, is no object or has no text under "key" gives an empty result. The name's
// characters are not judged here; Upload does that with ClipName::IsValid.
std::optional<std::string> RecordModule::GetFileName(std::string_view answer)
{
    if (answer.size() > MaxAnswerBytes)
    {
        return std::nullopt;
    }
    bool success = false;
    const Boxed json = JsonSerializerUtility::Decode(std::optional<std::string_view>(answer), success);
    const auto object = success ? json.AsDictionary() : nullptr;
    if (!object)
    {
        return std::nullopt;
    }
    const Boxed* key = object->Find(Boxed(std::string("key")));
    const std::string* text = key != nullptr ? key->AsString() : nullptr;
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

// Percent-encodes byte by byte, leaving letters, digits and the listed marks. A slash, 0x2F,
// becomes %2F: the high half 2 and the low half 15 each index Hex. A two-byte UTF-8 character
// gives two such groups.
std::string RecordModule::EscapeName(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text)
    {
        // Unsigned, since a negative char would shift to a negative index into Hex.
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string_view("-._~!*'()").find(c) != std::string_view::npos)
        {
            escaped += c;
        }
        else
        {
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 15];
        }
    }
    return escaped;
}

// Failures are only logged: the upload has succeeded by now, and a clip not found under its name
// is downloaded when played.
void RecordModule::RenameRecord(const std::string& fileName, const std::string& key)
{
    const std::string from = SavePath() + fileName + suffix;
    if (!Exists(from))
    {
        CDebug::Test("文件不存在----------------");
        return;
    }
    std::error_code error;
    // A clip already stored under the name is replaced.
    std::filesystem::rename(from, SavePath() + key + suffix, error);
    if (error)
    {
        CDebug::LogError("the voice file {0} was not renamed to {1}: {2}", fileName, key, error.message());
    }
}

// One message serves both outcomes: code 0 carries the clip name and its seconds, code 1 a text to
// show and time 0.
void RecordModule::NotifyChatPanel(int32_t errorCode, const std::string& text, int32_t time)
{
    if (MessageModule* bus = Modules::Message())
    {
        bus->Send(CorvaGame::GM::RecordEnd, errorCode, text, time);
    }
}

void RecordModule::DownLoadRecord(const std::string& downloadUri, const std::string& name)
{
    if (downloadUri.empty() || name.empty())
    {
        return;
    }
    // Checked before the name is joined to the folder path or handed to the download.
    if (!ClipName::IsValid(name))
    {
        static ReceivedValueLine s_badName;
        s_badName.Error("voice play: refused a clip name that is no plain name");
        ShowBubble("播放失败");
        return;
    }
    const std::string path = SavePath() + name + suffix;
    // A stored copy, such as the player's own renamed recording, is played without the network.
    if (!Exists(path))
    {
        Download(downloadUri, name);
        return;
    }
    try
    {
        // When decoding throws, the assignment does not happen and clip keeps what it held.
        clip = RecordUtility::ToAudioClip(path);
    }
    catch (const RecordUtility::DecodeError& error)
    {
        static ReceivedValueLine s_badFile;
        s_badFile.Error("voice play: {0}", LogSafeText(error.what()));
        ShowBubble("播放失败");
        return;
    }
    PlayRecord();
}

void RecordModule::Download(const std::string& url, const std::string& name)
{
    // The leading 0 is the task id that the handler's callbacks check for; change both together.
    DownloadModule::DownloadRecord(0, name, url, handler, "", nullptr, 3, 0, -1, 0);
}

void RecordModule::OnDownloaded(const std::vector<uint8_t>& data)
{
    try
    {
        clip = RecordUtility::ToAudioClip(data, "wav");
    }
    catch (const RecordUtility::DecodeError& error)
    {
        static ReceivedValueLine s_badDownload;
        s_badDownload.Error("voice play: {0}", LogSafeText(error.what()));
        ShowBubble("播放失败");
        return;
    }
    PlayRecord();
}

void RecordModule::PlayRecord()
{
    if (!clip)
    {
        return;
    }
    // Must come before the playback state is set, because it resets m_isPlayRecord and the elapsed
    // time; done later, OnUpdate would never see the clip end and the music would stay silent.
    StopOtherSound();
    m_readPlayRecordTime = 0;
    m_recordTime = clip->length;
    if (AudioModule* audio = Modules::Audio())
    {
        audio->PlaySound(clip);
    }
    if (MessageModule* bus = Modules::Message())
    {
        bus->Send(CorvaGame::GM::RecordPlay);
    }
    m_isPlayRecord = true;
}

void RecordModule::ShowBubble(const std::string& text)
{
    if (MessageModule* bus = Modules::Message())
    {
        bus->Send(CorvaGame::NOTIFY::ShowMessageBubble, text);
    }
}

// Saves the music volumes once and mutes them. If a second clip starts during a first, with a
// volume of 0.8 saved, the second call leaves the 0.8 alone, and StartBgmSound later restores it
// rather than 0.
void RecordModule::StopOtherSound()
{
    if (AudioModule* audio = Modules::Audio())
    {
        // Silencing again would save the silence as the volumes to put back.
        if (!m_silenced)
        {
            fightBgVolume = audio->FightBgmVolume();
            bgmVolume = audio->BgmVolume();
            m_silenced = true;
        }
        audio->SetVolume(AudioType::FIGHT_BGM, 0);
        audio->SetVolume(AudioType::BGM, 0);
        audio->StopSound();
    }
    // The sound was just stopped, so its clip no longer counts as playing and cannot hold
    // StartBgmSound back.
    m_isPlayRecord = false;
    m_readPlayRecordTime = 0;
}

void RecordModule::StartBgmSound()
{
    // A recording or a clip still going keeps the music silent; the last one to end puts it back.
    if (!m_silenced || isRecording || m_isPlayRecord)
    {
        return;
    }
    if (AudioModule* audio = Modules::Audio())
    {
        audio->SetVolume(AudioType::BGM, bgmVolume);
        audio->SetVolume(AudioType::FIGHT_BGM, fightBgVolume);
    }
    // Lets the next StopOtherSound save fresh volumes, including changes made since.
    m_silenced = false;
}

// True at once when no request is noted; otherwise it waits on the noted one, which is the upload
// started last.
bool RecordModule::WaitUploadDone(std::chrono::milliseconds timeout) const
{
    return m_uploading == nullptr || m_uploading->WaitDone(timeout);
}

} // namespace CorvaFramework
