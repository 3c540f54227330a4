#pragma once
// Test tables for the config file manager, its batch load, the registries and the conversion: DB tables
// of the test rows with their own classes (a batch takes one pool per class), and their files in the
// places the manager looks (below the built-in settings' folders).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "framework/config/ConfigFileManager.h"
#include "framework/kernel/LoomUtility.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/framework/config/TableTest.h"

namespace ConfigManagerTest
{

using TableTestRows::Gear;

// A DB table of test rows named by its number: Path "../../Config/DB/gear<N>.xml", hash name "-<N>".
template <int N> class GearTable : public TableTestRows::GearPool<Gear>
{
public:
    GearTable()
    {
        identity.path = "../../Config/DB/gear" + std::to_string(N) + ".xml";
        identity.hash = "-" + std::to_string(N);
    }
};

// Gear rows (id, name) with level = id * 10.
inline std::vector<std::shared_ptr<Gear>> Rows(std::initializer_list<std::pair<uint16_t, std::string>> rows)
{
    std::vector<std::shared_ptr<Gear>> made;
    for (const auto& [id, name] : rows)
    {
        made.push_back(TableTestRows::MakeGear<Gear>(id, name, id * 10));
    }
    return made;
}

template <class Pool> void Fill(Pool& pool, const std::vector<std::shared_ptr<Gear>>& rows)
{
    pool.Clear();
    for (const auto& row : rows)
    {
        pool.Add(row->Id, row);
    }
}

// The names of a pool's rows in key order.
template <class Pool> std::vector<std::string> Names(const Pool& pool)
{
    std::vector<std::string> names;
    for (const auto& [key, row] : pool.Data())
    {
        names.push_back(row->Name);
    }
    return names;
}

// The XML source of rows, as a table's designers write it.
inline std::string XmlOf(const std::vector<std::shared_ptr<Gear>>& rows)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (const auto& row : rows)
    {
        xml += "  <content Id=\"" + std::to_string(row->Id) + "\" Name=\"" + row->Name + "\" Level=\"" +
               std::to_string(row->Level) + "\"/>\n";
    }
    return xml + "</root>\n";
}

// A pause the reader or worker stays in until Exit cuts it short.
inline constexpr std::chrono::milliseconds kUntilExit = std::chrono::hours(24);
// Only turns a hang into a failure; nothing waits for time to pass.
inline constexpr std::chrono::seconds kHangLimit = CorvaTest::kSoon;

// What a reader or worker thread reports, in order, for the main thread to wait on.
class Reports
{
public:
    // Notifies under the lock: the waiter may destroy this object as soon as it sees the report.
    void Add(std::string what)
    {
        std::lock_guard guard(m_Lock);
        m_Seen.push_back(std::move(what));
        m_Changed.notify_all();
    }
    // Once `count` reports came: all of them.
    std::vector<std::string> WaitFor(size_t count)
    {
        std::unique_lock guard(m_Lock);
        EXPECT_TRUE(m_Changed.wait_for(guard, kHangLimit, [&] { return m_Seen.size() >= count; }))
            << "waiting for report " << count;
        return m_Seen;
    }
    std::vector<std::string> Seen()
    {
        std::lock_guard guard(m_Lock);
        return m_Seen;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Seen;
};

// Holds a thread until the main thread opens it.
class Gate
{
public:
    void Open()
    {
        std::lock_guard guard(m_Lock);
        m_Open = true;
        m_Changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock guard(m_Lock);
        EXPECT_TRUE(m_Changed.wait_for(guard, kHangLimit, [&] { return m_Open; })) << "gate never opened";
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

// As a thread_local, marks the end of the thread that first passed it.
struct ThreadEndMark
{
    std::atomic<bool>* ended;
    ~ThreadEndMark() { *ended = true; }
};

class ConfigManagerTest : public TableTestRows::TableTest
{
protected:
    ConfigManagerTest() { CorvaFramework::LoomUtility::Initialize(); }

    std::filesystem::path Persistent(const std::string& relative) const
    {
        return m_harness.PersistentDataPath() / relative;
    }
    std::filesystem::path Streaming(const std::string& relative) const
    {
        return m_harness.StreamingAssetsPath() / relative;
    }

    // Writes the binary (".png") or text (".mcs") form of the rows for the table to the file.
    template <class Pool>
    static void WriteForm(const std::filesystem::path& file, const std::vector<std::shared_ptr<Gear>>& rows,
                          bool text = false)
    {
        Pool writer;
        Fill(writer, rows);
        std::filesystem::create_directories(file.parent_path());
        text ? writer.ToStringFile(file.string()) : writer.ToBinaryFile(file.string());
    }
};

} // namespace ConfigManagerTest
