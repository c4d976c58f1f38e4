// The save's browser side: the lock is the Web Lock that every tab of the game shares, tried once.
// The page keeps the program's folder in IndexedDB (WebStorage.js): taking the lock reads the
// records again, so the read and merge under it see what the other tabs saved; letting it go
// stores what changed. A writer that found the lock taken has written a pending file meanwhile,
// a name no other tab uses, and letting go stores that file alone, never the stale rest.
#include "platform/system/SaveFile.h"

#include <unistd.h>

#include <ctime>
#include <random>

extern "C" {
int brum_storage_lock();
void brum_storage_unlock();
}

TSaveLock::TSaveLock(const std::string&) {
    FAcquired = brum_storage_lock() != 0;
    // The page holds the lock itself; the handle only records that this save took it.
    FHandle = FAcquired ? 1 : -1;
}

TSaveLock::~TSaveLock() {
    brum_storage_unlock();
}

std::uint64_t save_system::SystemRandomBits() {
    std::uint64_t bits = 0;
    // getentropy draws on the page's crypto.getRandomValues.
    if (::getentropy(&bits, sizeof bits) == 0) return bits;
    static std::mt19937_64 fallback(static_cast<std::uint64_t>(std::random_device{}()) ^
                                    static_cast<std::uint64_t>(std::time(nullptr)));
    return fallback();
}
