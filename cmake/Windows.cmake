# The Windows build's own settings: the Windows API in its UTF-16 form, Windows 10 as the oldest
# system, and a program that needs nothing beside it (libstdc++, libgcc and winpthread linked in).
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
add_link_options(-static)

