// The font configuration loads on its own thread and is ready after Wait;
// waiting again, or only in the destructor, is harmless.

#include "platform/FontConfigurationLoad.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fontconfig/fontconfig.h>
#endif

namespace {

TEST(FontConfigurationLoadTest, ReadyAfterWaitAndWaitingTwiceIsHarmless)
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

TEST(FontConfigurationLoadTest, DestroyedWithoutWaiting)
{
    { Platform::FontConfigurationLoad load; }
    SUCCEED();
}

} // namespace
