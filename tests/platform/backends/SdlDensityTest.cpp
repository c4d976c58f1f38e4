// The SDL backend's reading of the desktop's density from the X resource database's text.
#include "platform/backends/sdl/SdlBackend.h"

#include <gtest/gtest.h>

TEST(XftDpi, ReadFromTheResourceDatabaseText) {
    struct TCase {
        const char* Resources;
        std::optional<int> Dpi;
    };
    const TCase cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 120.4", 120},
        {"Xft.dpi:\t96\nXft.dpi:\t168\n", 168}, // the last setting wins
        {"Xft.dpis:\t200\nXcursor.size:\t48\n", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(XftDpiFromResources(c.Resources), c.Dpi) << c.Resources;
    }
}
