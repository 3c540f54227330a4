// The limits of one exchange against the local HTTP and HTTPS peer: the total deadline, a receiver
// that runs out of memory, and a download's memory that follows the bytes that arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <malloc.h>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVA_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVA_TEST_ASAN 1
#endif
#if defined(CORVA_TEST_ASAN)
// From the sanitizer runtime, which replaces the heap.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "framework/base/ClassState.h"
#include "framework/download/DownloadModule.h"
#include "framework/download/HttpTransfer.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using namespace DownloadTest;

namespace
{

// Bytes the heap holds right now, reserved but untouched pages included.
size_t HeapInUse()
{
#if defined(CORVA_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

TEST(BoundedTransfer, AFailingReceiverOrTheTotalDeadlineEndsOnlyItsOwnExchange)
{
    Served served;
    served.Put("a.bin", Pattern(5000));
    struct Case
    {
        std::string path;
        std::function<void(HttpRequest&)> adjust;
        std::string error;
        bool timedOut;
    };
    const std::vector<Case> cases{
        {"a.bin",
         [](HttpRequest& r) { r.onData = [](std::span<const uint8_t>) -> bool { throw std::bad_alloc(); }; },
         "out of memory for the answer", false},
        {"a.bin", [](HttpRequest& r) { r.onHead = [](long, int64_t) -> bool { throw std::bad_alloc(); }; },
         "out of memory for the answer", false},
        // One byte every 20 ms never stalls, yet the whole exchange has 300 ms.
        {"drip/20/x", [](HttpRequest& r) { r.totalTimeout = std::chrono::milliseconds(300); },
         "not done within 300 ms", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path + " " + c.error);
        HttpRequest request;
        request.url = served.Http() + c.path;
        request.stallTimeout = std::chrono::milliseconds(5000);
        c.adjust(request);
        // The drip would run for a minute and end short of its announced length: only the total
        // deadline gives this error.
        const HttpResult failed = HttpTransfer::Run(request);
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.error, c.error);
        EXPECT_EQ(failed.timedOut, c.timedOut);

        std::vector<uint8_t> bytes;
        HttpRequest next;
        next.url = served.Http() + "a.bin";
        next.onData = HttpTransfer::CollectInto(bytes, 1 << 20);
        EXPECT_TRUE(HttpTransfer::Run(next).ok);
        EXPECT_EQ(bytes, Pattern(5000));
    }
}

// Samples the heap at every piece of the body.
class HeapWatchingHandler : public RecordingHandler
{
public:
    explicit HeapWatchingHandler(size_t baseline) : m_Baseline(baseline) {}
    void OnDownloadProcess(int64_t taskID, const std::string& file, int process, int length) override
    {
        const size_t now = HeapInUse();
        m_MostAbove = std::max(m_MostAbove.load(), now > m_Baseline ? now - m_Baseline : size_t{0});
        m_Samples++;
        RecordingHandler::OnDownloadProcess(taskID, file, process, length);
    }
    size_t MostAbove() const { return m_MostAbove; }
    int Samples() const { return m_Samples; }

private:
    size_t m_Baseline;
    std::atomic<size_t> m_MostAbove{0};
    std::atomic<int> m_Samples{0};
};

TEST(BoundedTransfer, ADownloadDoesNotReserveTheLengthItIsPromised)
{
    Settings settings("download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() +
                      "\ndownload.stall.timeout.ms = 5000\n");
    Served served;
    served.Put("a.bin", Pattern(300000));
    DownloadModule::StartUp();
    // The answer promises 900 MB, under the size cap, and sends 300 kB.
    auto handler = std::make_shared<HeapWatchingHandler>(HeapInUse());
    DownloadModule::Download(7, "a.bin", 0, {served.Https() + "lie/900000000/"}, handler, nullptr, "", 1, -1,
                             0, false);
    ASSERT_TRUE(handler->WaitEnded());
    DownloadModule::End();
    ClassState::ResetAll();
    EXPECT_EQ(handler->Failed().size(), 1u);
    EXPECT_GT(handler->Samples(), 0);
    EXPECT_LT(handler->MostAbove(), size_t{256} << 20);
}

} // namespace
