// The progress presenter's output on a terminal and elsewhere.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "framework/download/DownloadProgressBar.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;

namespace
{

// A stream into memory, read back as text.
class MemoryStream
{
public:
    // The stream keeps the addresses of both members, so the object must stay where it is. Members
    // are initialized in declaration order; m_File has to come last, or the defaults would be
    // applied to the buffer and size after the stream was opened on them.
    MemoryStream() : m_File(open_memstream(&m_Buffer, &m_Size)) {}
    ~MemoryStream()
    {
        // Closing may still update the buffer, so it comes before the free. The buffer belongs to
        // the caller, and fclose does not release it.
        std::fclose(m_File);
        std::free(m_Buffer);
    }
    std::FILE* File() { return m_File; }
    std::string Text()
    {
        // Buffer and size are only up to date after a flush.
        std::fflush(m_File);
        return std::string(m_Buffer, m_Size);
    }

private:
    char* m_Buffer = nullptr;
    size_t m_Size = 0;
    std::FILE* m_File;
};

TEST(DownloadProgressBar, OnATerminalOneLineIsRedrawnInPlace)
{
    MemoryStream out;
    DownloadProgressBar bar(out.File(), true);
    bar.Show("a.bin", 0);
    bar.Show("a.bin", 0); // unchanged: nothing
    bar.Show("a.bin", 35);
    bar.Show("a.bin", 250); // clamped
    bar.Finish("a.bin", true);
    bar.Show("b.bin", 50);
    bar.Finish("b.bin", false);
    // The bar has 20 cells of 5 percent each, so 35 fills 7 and 50 fills 10. Success is drawn as
    // full, while failure keeps the last percentage; both end the line, so the next file starts on
    // a new one.
    EXPECT_EQ(out.Text(), "\ra.bin [....................]   0%"
                          "\ra.bin [#######.............]  35%"
                          "\ra.bin [####################] 100%"
                          "\ra.bin [####################] 100% done\n"
                          "\rb.bin [##########..........]  50%"
                          "\rb.bin [##########..........]  50% failed\n");
}

TEST(DownloadProgressBar, ElsewherePlainLinesShowEachNewPercentage)
{
    MemoryStream out;
    DownloadProgressBar bar(out.File(), false);
    EXPECT_FALSE(bar.IsInteractive());
    bar.Show("a.bin", 10);
    bar.Show("a.bin", 10);
    bar.Show("a.bin", 60);
    // Success prints 100 even though 60 was the last value shown.
    bar.Finish("a.bin", true);
    EXPECT_EQ(out.Text(), "a.bin 10%\na.bin 60%\na.bin 100% done\n");
    // A stream that is not a terminal gets the plain form.
    EXPECT_FALSE(DownloadProgressBar::ForStream(out.File())->IsInteractive());
}

TEST(DownloadProgressBar, TheHandlerDrivesTheBarAndPassesTheCallbacksOn)
{
    MemoryStream out;
    auto bar = std::make_shared<DownloadProgressBar>(out.File(), false);
    auto next = std::make_shared<DownloadTest::RecordingHandler>();
    ProgressBarHandler handler(bar, next);
    // The bar shows the percentage, 50; the length of 100 does not appear in its output.
    handler.OnDownloadProcess(4, "a.bin", 50, 100);
    handler.OnDownloadFailed(4, "a.bin");
    EXPECT_EQ(out.Text(), "a.bin 50%\na.bin 50% failed\n");
    EXPECT_EQ(next->Failed(), std::vector<int64_t>{4});
    ASSERT_EQ(next->ProgressReports().size(), 1u);
}

} // namespace
