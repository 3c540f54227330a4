// The sample content's role models: the bundles and table files are what tools/sample_models.py writes
// now (run through the bundle and table packer), so a changed generator or a hand edit is caught.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SampleModelsTest, TheModelBundlesAndTheirRowsAreWhatTheirGeneratorWritesNow)
{
    CorvaTest::TempFolder scratch("corva-sample-models");
    fs::create_directories(scratch.Path() / "Config/GameSetting");
    fs::create_directories(scratch.Path() / "Config/FrameworkSetting");
    const std::string command = "python3 \"" + std::string(CORVA_SOURCE_DIR) + "/tools/sample_models.py\" \"" +
                                std::string(CORVA_PACK_PROGRAM) + "\" \"" + scratch.Path().string() +
                                "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path content = fs::path(CORVA_SOURCE_DIR) / "content";
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path()))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), scratch.Path());
        SCOPED_TRACE(relative.string());
        const std::vector<uint8_t> shipped = Bytes(content / relative);
        ASSERT_FALSE(shipped.empty());
        EXPECT_EQ(shipped, Bytes(entry.path())) << "run python3 tools/sample_models.py";
        ++files;
    }
    // Two bodies, four clips, the shadow's picture and shader, the font, the grey material, the digit
    // strip, the two atlases of the in-fight plates and the harbour's beacon effect; eight tables in both
    // forms.
    EXPECT_EQ(files, 14u + 16u);
}

} // namespace
