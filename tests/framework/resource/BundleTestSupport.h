#pragma once
// Real bundle trees for the resource tests: sources packed by the packer program into the packaged
// resource folder, rows in the bundle tables, and a bundle module with a small per-frame budget.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/resource/BundleModule.h"
#include "platform/engine/AssetBundle.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"

namespace ResourceTest
{

namespace fs = std::filesystem;

struct Source
{
    std::string kind;
    std::string name;
    std::string content;
};

inline std::string Lower(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

class BudgetedBundleModule : public CorvaFramework::BundleModule
{
public:
    int budget = 100;
    int BundleBudget() const override { return budget; }
};

class BundleFixture : public CorvaTest::EngineTest
{
protected:
    BundleFixture()
    {
        CorvaFramework::ClassState::ResetAll();
        fs::create_directories(m_Work.Path() / "settings");
        CorvaFramework::FileIOUtility::Initialize();
        CorvaFramework::LoomUtility::Initialize();
        module = std::make_unique<BudgetedBundleModule>();
        module->Initialization();
    }
    ~BundleFixture() override { CorvaFramework::ClassState::ResetAll(); }

    void TearDown() override
    {
        module->Release();
        BundleInfoDataPool::Instance().Clear();
        BundleDependenciesDataPool::Instance().Clear();
        Platform::Engine::AssetBundle::ResetTestSettings();
        CorvaTest::EngineTest::TearDown();
    }

    // The packaged and the persistent resource folders.
    static fs::path PackagedResource() { return CorvaFramework::FrameworkConfig::Instance().GetFullPath(CorvaFramework::PathType::Resource); }
    static fs::path PersistentResource() { return CorvaFramework::FrameworkConfig::Instance().GetPersistentPath(CorvaFramework::PathType::Resource); }

    // Packs the sources into `target` with the packer program; the packer's exit code.
    int Pack(uint32_t id, const std::vector<Source>& sources, const fs::path& target)
    {
        const fs::path folder = m_Work.Path() / ("src" + std::to_string(m_Packed++));
        fs::create_directories(folder);
        std::ofstream list(folder / "list.txt");
        for (std::size_t i = 0; i < sources.size(); ++i)
        {
            const std::string file = "f" + std::to_string(i);
            std::ofstream(folder / file, std::ios::binary) << sources[i].content;
            list << sources[i].kind << ' ' << sources[i].name << ' ' << file << '\n';
        }
        list.close();
        fs::create_directories(target.parent_path());
        const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings '" +
                                    (m_Work.Path() / "settings").string() + "' bundle " + std::to_string(id) + " '" +
                                    folder.string() + "' list.txt '" + target.string() + "' 2>/dev/null";
        return std::system(command.c_str());
    }

    // A bundle row with its file packed into the packaged folder (or only the row with `packed` false).
    std::shared_ptr<BundleInfo> AddBundle(int32_t key, const std::string& path, const std::string& assetPath,
                                          const std::vector<Source>& sources, bool packed = true)
    {
        auto row = std::make_shared<BundleInfo>();
        row->Key = key;
        row->Path = path;
        row->AssetPath = assetPath;
        if (packed)
        {
            const fs::path file = PackagedResource() / Lower(path + ".pkg");
            EXPECT_EQ(Pack(static_cast<uint32_t>(key), sources, file), 0);
            row->BytesLength = static_cast<int64_t>(fs::file_size(file));
        }
        BundleInfoDataPool::Instance().Add(key, row);
        return row;
    }

    void AddDependencies(int32_t key, std::vector<int32_t> dependencies)
    {
        auto row = std::make_shared<BundleDependencies>();
        row->Key = key;
        row->Dependencies = std::move(dependencies);
        BundleDependenciesDataPool::Instance().Add(key, row);
    }

    std::shared_ptr<CorvaFramework::BundleObject> Bundle(int32_t key) const
    {
        std::string error;
        std::shared_ptr<CorvaFramework::BundleObject> bundle;
        module->TryGetBundle(key, error, bundle);
        return bundle;
    }

    // Steps frames until the condition holds. Frame-driven work (budgets, delayed bundle creation, the
    // hand-back of results) gets kFramesPerHandOver frames; after that the condition waits for the next
    // result another thread hands to the main thread (a file read, a download's answer), never the clock.
    bool StepUntil(const std::function<bool()>& condition)
    {
        constexpr int kFramesPerHandOver = 300; // ten seconds of game time
        uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
        int frames = 0;
        while (!condition())
        {
            if (frames < kFramesPerHandOver)
            {
                Step();
                ++frames;
                continue;
            }
            if (!CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon))
            {
                ADD_FAILURE() << "condition never held and no background result came; log:\n"
                              << harness.Logs().Text();
                return false;
            }
            seen = CorvaFramework::MainThreadHandOver::Count();
            frames = 0;
        }
        return true;
    }

    std::unique_ptr<BudgetedBundleModule> module;

private:
    CorvaTest::TempFolder m_Work{"corva-bundles"};
    int m_Packed = 0;
};

} // namespace ResourceTest
