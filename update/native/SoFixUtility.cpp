#include "update/native/SoFixUtility.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "framework/android/AndroidToolkit.h"
#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "platform/engine/SystemInfo.h"
#include "update/flow/UpdateDownloadText.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::NativeRuntime;

struct FixState
{
    bool isx86 = false;
    std::string soDataPath;
    std::shared_ptr<SoVersion> tmpso = std::make_shared<SoVersion>();
    std::shared_ptr<SoVersion> tmpdat = std::make_shared<SoVersion>();
};

FixState& State()
{
    return CorvaFramework::ClassStatic<FixState>();
}

bool PoolEmpty()
{
    return SoVersionDataPool::Instance().Count() == 0;
}

std::string Md5OfFile(const std::string& path)
{
    try
    {
        return CorvaFramework::FileUtility::GetMD5HashFromFile(path);
    }
    catch (const std::exception&)
    {
        return {};
    }
}

const char* StageRowId(int stage, bool test)
{
    if (stage == 0)
    {
        if (test)
        {
            return State().isx86 ? "test_x86" : "test_arm";
        }
        return State().isx86 ? "x86" : "arm";
    }
    return test ? "test_global_metadata" : "global_metadata";
}

} // namespace

bool SoFixUtility::isx86()
{
    return State().isx86;
}

std::string SoFixUtility::soDataPath()
{
    return State().soDataPath;
}

std::string SoFixUtility::NativeFolder()
{
    return CorvaFramework::AndroidUtility::AndroidToolkit::SoDir();
}

void SoFixUtility::Init()
{
    FixState& state = State();
    state.isx86 = Platform::Engine::SystemInfo::Values().processorType.find("x86") != std::string::npos;
    const std::string native = NativeFolder();
    // Without a native folder the temporary folder would be a bare name in the working directory.
    if (native.empty())
    {
        state.soDataPath.clear();
        CDebug::LogError("SoFixUtility.Init: no native folder, no temporary folder");
        return;
    }
    state.soDataPath = native + "tmp/";
    try
    {
        if (!CorvaFramework::DirectoryUtility::IsExists(state.soDataPath))
        {
            CorvaFramework::DirectoryUtility::CreateFolder(state.soDataPath);
        }
        CorvaFramework::DirectoryUtility::DeleteAllFolder(state.soDataPath);
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(error);
    }
}

std::optional<std::string> SoFixUtility::ListedPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
    {
        CDebug::LogError("native library list: no folder for {0}", name);
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> path = CorvaFramework::PathConfinement::Confine(folder, name, &why);
    if (!path)
    {
        CDebug::LogError("native library list: the file name {0} is refused: {1}", name, why);
    }
    return path;
}

std::shared_ptr<SoVersion> SoFixUtility::StageRow(int stage, bool isTestMode, bool logChoice)
{
    SoVersionDataPool& pool = SoVersionDataPool::Instance();
    std::shared_ptr<SoVersion> row;
    if (isTestMode)
    {
        row = pool.Get(StageRowId(stage, true));
        if (logChoice)
        {
            CDebug::Log("取测试下载数据");
        }
    }
    if (!isTestMode || !row)
    {
        if (logChoice)
        {
            CDebug::Log("取正式下载数据");
        }
        row = pool.Get(StageRowId(stage, false));
    }
    return row;
}

int32_t SoFixUtility::Check(CorvaFramework::IDownloadEventHandler* /*downEvt*/,
                            std::shared_ptr<SoVersion>& so, std::shared_ptr<SoVersion>& dat, bool isTestMode,
                            bool& needReStart)
{
    so = nullptr;
    dat = nullptr;
    needReStart = false;
    CDebug::Log("验证客户端so...");
    if (PoolEmpty())
    {
        CDebug::Log("没有soversion 不安全的启动");
        return skipDownLoad;
    }
    FixState& state = State();
    const std::string native = NativeFolder();
    int32_t result = DownSoVersionSuccess;
    // A signed file passes by the boot table's digest (its outside copy is then deleted) or by its copy
    // in the native folder.
    const auto proven = [&](size_t i, const std::shared_ptr<SoData>& file)
    {
        CDebug::Log("验证包内信息");
        const std::string index = std::string(state.isx86 ? "x86" : "arm") + file->Name;
        if (CheckNetVerificationCodes(file->Sign, index))
        {
            CDebug::Log("{0} :{1} 包内验证通过", static_cast<int64_t>(i), file->Name);
            CDebug::Log("删除包外文件");
            const std::optional<std::string> outside = ListedPath(native, file->Name);
            if (!outside)
            {
                // A name that cannot be looked at in the native folder is not proven.
                return false;
            }
            if (NativeRuntime::Exists(*outside))
            {
                needReStart = true;
            }
            NativeRuntime::DeleteFile(*outside);
            CDebug::Log("删除指定目录");
            return true;
        }
        CDebug::Log("验证外部信息");
        if (CheckPersistentSo(file))
        {
            CDebug::Log("{0} :{1} 验证通过", static_cast<int64_t>(i), file->Name);
            return true;
        }
        return false;
    };
    for (int stage = 0; stage < 2; ++stage)
    {
        const int32_t bit = stage == 0 ? DownSo_Success : DownGlobal_Success;
        const std::shared_ptr<SoVersion> row = StageRow(stage, isTestMode, true);
        if (!row || row->data.empty())
        {
            result |= bit;
            CDebug::Log("{0} 没有 信息", stage);
            continue;
        }
        CDebug::Log("验证信息");
        bool passed = true;
        for (size_t i = 0; i < row->data.size(); ++i)
        {
            const std::shared_ptr<SoData>& file = row->data[i];
            const std::string name = file ? file->Name : std::string();
            if (!file || file->Sign.empty())
            {
                // Nothing proves an unsigned file, here as in the hot update: it needs the package.
                CDebug::Log("{0} :{1} 无签名信息", static_cast<int64_t>(i), name);
            }
            else if (proven(i, file))
            {
                continue;
            }
            CDebug::Log("{0} :{1} 需要更新", static_cast<int64_t>(i), name);
            std::shared_ptr<SoVersion>& copy = stage == 0 ? state.tmpso : state.tmpdat;
            Copy(copy, row.get());
            CDebug::Log(row->Url);
            // The package goes to the temporary folder.
            copy->savePath = soDataPath();
            (stage == 0 ? so : dat) = copy;
            passed = false;
            break;
        }
        if (passed)
        {
            CDebug::Log(stage == 0 ? "so zip 验证通过" : "dat zip 验证通过");
            result |= bit;
        }
    }
    return result;
}

bool SoFixUtility::CheckNetVerificationCodes(const std::string& md5, const std::string& index)
{
    const std::shared_ptr<BootData> boot = BootConfigDataPool::Instance().GetBoot(-1, false);
    std::optional<std::string> expected;
    if (boot)
    {
        for (const std::string& entry : boot->NetVerificationCodes)
        {
            const size_t mark = entry.find('#');
            if (mark == std::string::npos || entry.find('#', mark + 1) != std::string::npos)
            {
                CDebug::Log("NetVerificationCode format error");
                continue;
            }
            if (entry.compare(0, mark, index) == 0 && mark == index.size())
            {
                expected = entry.substr(mark + 1);
                break;
            }
        }
    }
    if (!expected)
    {
        CDebug::Log("can not get NetVerificationCode {0}", index);
        return false;
    }
    if (md5 != *expected)
    {
        return false;
    }
    CDebug::Log("网络：{0}", md5);
    CDebug::Log("包内：{0}", *expected);
    return true;
}

bool SoFixUtility::CheckPersistentSo(const std::shared_ptr<SoData>& sodata)
{
    if (PoolEmpty() || !sodata || sodata->Sign.empty())
    {
        return true;
    }
    if (sodata->savePath.empty())
    {
        sodata->savePath = NativeFolder();
    }
    const std::optional<std::string> path = ListedPath(sodata->savePath, sodata->Name);
    if (!path)
    {
        return false;
    }
    if (!NativeRuntime::Exists(*path))
    {
        CDebug::Log("{0}文件不存在", *path);
        return false;
    }
    const std::string md5 = Md5OfFile(*path);
    CDebug::Log("外部 {0}", md5);
    CDebug::Log("配置表中 {0}", sodata->Sign);
    return UpdateDownloadText::Lower(md5) == UpdateDownloadText::Lower(sodata->Sign);
}

void SoFixUtility::Copy(std::shared_ptr<SoVersion>& dest, const SoVersion* src)
{
    if (!dest)
    {
        dest = std::make_shared<SoVersion>();
    }
    if (src == nullptr)
    {
        dest->Version.clear();
        dest->ID.clear();
        dest->TestUrl.clear();
        dest->Url.clear();
        dest->Name.clear();
        dest->Sign.clear();
        dest->Size = 0;
        dest->data.clear();
        return;
    }
    dest->Version = src->Version;
    dest->ID = src->ID;
    dest->TestUrl = src->TestUrl;
    dest->Url = src->Url;
    dest->Name = src->Name;
    dest->Sign = src->Sign;
    dest->Size = src->Size;
    dest->data = src->data;
}

std::vector<SoFixUtility::ListedFile> SoFixUtility::FilesOf(const SoVersion& row)
{
    std::vector<ListedFile> files;
    for (const std::shared_ptr<SoData>& file : row.data)
    {
        files.push_back(file ? ListedFile{file->Name, file->Sign} : ListedFile{});
    }
    return files;
}

bool SoFixUtility::VerifyFiles(const std::string& folder, const std::vector<ListedFile>& files,
                               std::string& why)
{
    for (const ListedFile& file : files)
    {
        if (file.Sign.empty())
        {
            why = "the list gives no digest for " + file.Name;
            return false;
        }
        const std::optional<std::string> path = ListedPath(folder, file.Name);
        if (!path)
        {
            why = "the name " + file.Name + " is refused";
            return false;
        }
        if (!CorvaFramework::FileUtility::GetInfo(*path))
        {
            why = file.Name + " is missing";
            return false;
        }
        const std::string md5 = Md5OfFile(*path);
        if (md5.empty() || UpdateDownloadText::Lower(md5) != UpdateDownloadText::Lower(file.Sign))
        {
            why = file.Name + " has the digest " + md5 + ", the list gives " + file.Sign;
            return false;
        }
    }
    return true;
}

bool SoFixUtility::CopyAllSoToJniLibs(bool isTestMode, int& moved)
{
    moved = 0;
    const std::string temp = State().soDataPath;
    const std::string native = NativeFolder();
    if (temp.empty() || native.empty())
    {
        CDebug::LogError("CopyAllSoToJniLibs: no native or temporary folder");
        return false;
    }
    if (temp == native)
    {
        return true;
    }
    try
    {
        if (!CorvaFramework::DirectoryUtility::IsExists(native))
        {
            CorvaFramework::DirectoryUtility::CreateFolder(native);
        }
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(error);
        return false;
    }
    if (PoolEmpty())
    {
        CDebug::Log("没有soversion");
        return true;
    }
    struct Move
    {
        std::string name;
        std::string source;
        std::string target;
    };
    std::vector<Move> moves;
    std::vector<ListedFile> toVerify;
    for (int stage = 0; stage < 2; ++stage)
    {
        // The rows the check chose, so a test server's packages are moved by their own list.
        const std::shared_ptr<SoVersion> row = StageRow(stage, isTestMode, false);
        if (!row || row->data.empty())
        {
            CDebug::Log("{0} 没有 信息", stage);
            continue;
        }
        CDebug::Log("拷贝so");
        for (const std::shared_ptr<SoData>& file : row->data)
        {
            if (!file || file->Name.empty())
            {
                continue;
            }
            const std::optional<std::string> source = ListedPath(temp, file->Name);
            const std::optional<std::string> target = ListedPath(native, file->Name);
            if (!source || !target)
            {
                return false;
            }
            if (!NativeRuntime::Exists(*source))
            {
                continue;
            }
            CDebug::Log("拷贝so {0}", file->Name);
            if (NativeRuntime::Exists(*target) &&
                UpdateDownloadText::Lower(NativeRuntime::GetMD5(*source)) == NativeRuntime::GetMD5(*target))
            {
                continue;
            }
            toVerify.push_back({file->Name, file->Sign});
            moves.push_back({file->Name, *source, *target});
        }
    }
    std::string why;
    if (!VerifyFiles(temp, toVerify, why))
    {
        CDebug::LogError("CopyAllSoToJniLibs: nothing is moved: {0}", why);
        return false;
    }
    for (const Move& move : moves)
    {
        try
        {
            std::filesystem::create_directories(std::filesystem::path(move.target).parent_path());
            const bool present = NativeRuntime::Exists(move.target);
            if (present)
            {
                NativeRuntime::DeleteFile(move.target);
            }
            CorvaFramework::FileUtility::MoveFile(move.source, move.target);
            ++moved;
            CDebug::Log(present ? "2 oldPath {0} to newPath {1}"
                                : "newPath not found oldPath {0} to newPath {1}",
                        move.source, move.target);
        }
        catch (const std::exception& error)
        {
            CDebug::LogException(error);
            return false;
        }
    }
    return true;
}

} // namespace CorvaGame
