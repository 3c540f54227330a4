// Replays every file of the given corpus folders (or single files) through the fuzz entry point.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Feeds saved inputs one after another to the fuzz entry point linked into the program. A check
// that aborts there ends the whole replay, so the exit status only tells of unreadable files or an
// empty run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
int RunOne(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file arrives as size 0 with a pointer that may be null.
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int failures = 0;
    size_t count = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
            {
                if (entry.is_regular_file())
                {
                    failures += RunOne(entry.path());
                    ++count;
                }
            }
        }
        else
        {
            failures += RunOne(arg);
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    // Unreadable files are counted too, so a count of zero means no file was found, and that fails
    // as well.
    return failures == 0 && count > 0 ? 0 : 1;
}
