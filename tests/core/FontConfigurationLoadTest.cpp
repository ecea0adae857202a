// The font configuration loads on its own thread and is ready after Wait;
// waiting again, or only in the destructor, is harmless.

#include "platform/FontConfigurationLoad.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fontconfig/fontconfig.h>
#endif

namespace {

// fontconfig keeps its configuration for the life of the process; in the
// program Qt's font database frees it at the end, here the test does.
class FontConfigurationLoadTest : public ::testing::Test {
protected:
    void TearDown() override
    {
#if !defined(_WIN32)
        FcFini();
#endif
    }
};

TEST_F(FontConfigurationLoadTest, ReadyAfterWaitAndWaitingTwiceIsHarmless)
{
    Platform::FontConfigurationLoad load;
    load.Wait();
    load.Wait();
#if !defined(_WIN32)
    FcConfig* config = FcConfigGetCurrent();
    ASSERT_NE(config, nullptr);
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->nfont, 0) << "the system's fonts are listed";
#endif
}

TEST_F(FontConfigurationLoadTest, DestroyedWithoutWaiting)
{
    { Platform::FontConfigurationLoad load; }
    SUCCEED();
}

} // namespace
