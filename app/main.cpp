// Entry point of the game. The main window is not assembled yet; until it is, the program says so
// and checks that its embedded pictures are all present.
#include "assets/Assets.h"

#include <cstdio>

int main() {
    const char* pictures[] = {"piece1.bmp", "piece2.bmp", "piece3.bmp", "piece4.bmp",
                              "piece5.bmp", "emblem.bmp", "banner.bmp"};
    int missing = 0;
    for (const char* name : pictures) {
        if (!FindAsset(name)) {
            std::fprintf(stderr, "brumziki: embedded picture %s is missing\n", name);
            ++missing;
        }
    }
    std::printf("Брумзики: the rules, the score table and the pictures are built; the game window is "
                "not assembled yet, so there is nothing to play in this build.\n");
    return missing == 0 ? 0 : 1;
}
