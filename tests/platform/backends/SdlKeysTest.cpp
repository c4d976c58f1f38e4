// The SDL backend's key codes: every key press reaches the form with a code, the familiar keys with
// their customary ones. Scancodes are the keys' USB usage numbers, which SDL's scancodes are.
#include "platform/backends/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <map>

TEST(SdlKeys, EveryKeyHasACodeAndTheFamiliarOnesTheirOwn) {
    // SDL numbers its scancodes below 512; none of them may be dropped as "no key".
    for (int scancode = 0; scancode < 512; ++scancode) {
        EXPECT_NE(SdlScancodeToVirtualKey(scancode), 0) << "scancode " << scancode;
    }
    struct TCase {
        int Scancode;
        WORD Key;
        const char* What;
    };
    const TCase cases[] = {
        {4, 'A', "A"},
        {29, 'Z', "Z"},
        {39, '0', "0"},
        {40, VK_RETURN, "Enter"},
        {88, VK_RETURN, "keypad Enter"},
        {41, VK_ESCAPE, "Escape"},
        {58, VK_F1, "F1"},
        {69, VK_F12, "F12"},
        {104, VK_F13, "F13"},
        {115, VK_F24, "F24"},
        {224, VK_CONTROL, "left Ctrl"},
        {228, VK_CONTROL, "right Ctrl"},
        {225, VK_SHIFT, "left Shift"},
        {229, VK_SHIFT, "right Shift"},
        {226, VK_MENU, "left Alt"},
        {230, VK_MENU, "right Alt"},
        {101, VK_APPS, "the context-menu key"},
        {118, VK_APPS, "Menu"},
        {70, VK_SNAPSHOT, "Print Screen"},
        {100, VK_OEM_102, "the key beside the left Shift"},
        {127, VK_VOLUME_MUTE, "Mute"},
        {128, VK_VOLUME_UP, "Volume Up"},
        {258, VK_MEDIA_NEXT_TRACK, "next track"},
        {261, VK_MEDIA_PLAY_PAUSE, "Play"},
        {270, VK_BROWSER_BACK, "browser Back"},
        {282, VK_SLEEP, "Sleep"},
        {275, VK_UNMAPPED, "brightness down: no code of its own"},
        {281, VK_UNMAPPED, "Eject: no code of its own"},
        {0, VK_UNMAPPED, "a key SDL does not know"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SdlScancodeToVirtualKey(c.Scancode), c.Key) << c.What;
    }
}

TEST(SdlKeys, DistinctKeysKeepDistinctCodes) {
    // Apart from the keys that share a code on purpose (the two Ctrl, Shift and Alt keys, the
    // keypad's twins of main keys, the ISO keyboard's name for the backslash key, media and browser
    // keys with one meaning), the main block's keys, the navigation keys and the function keys
    // each have a code no other of them has.
    std::map<WORD, int> seen;
    const int ranges[][2] = {{4, 49}, {51, 83}, {104, 115}};
    for (const auto& range : ranges) {
        for (int scancode = range[0]; scancode <= range[1]; ++scancode) {
            const auto [it, fresh] = seen.emplace(SdlScancodeToVirtualKey(scancode), scancode);
            EXPECT_TRUE(fresh) << "scancodes " << it->second << " and " << scancode << " share a code";
        }
    }
}
