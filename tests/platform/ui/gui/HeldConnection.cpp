// Loaded into a program by the X error test (LD_PRELOAD): every X connection the program opens after
// its first keeps its requests in the program until it is closed, as a busy server that reads that
// connection late would see them. A request there naming a window that the first connection
// destroys meanwhile then fails for certain instead of once in a while.
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {
Display* GFirst = nullptr;

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" Display* XOpenDisplay(const char* name) {
    static const auto next = Next<Display* (*)(const char*)>("XOpenDisplay");
    Display* display = next(name);
    if (GFirst == nullptr) GFirst = display;
    return display;
}

extern "C" int XFlush(Display* display) {
    static const auto next = Next<int (*)(Display*)>("XFlush");
    return GFirst == nullptr || display == GFirst ? next(display) : 1;
}
