# The Windows build's own settings: the Windows API in its UTF-16 form, Windows 10 as the oldest
# system, and a program that needs nothing beside it (libstdc++, libgcc and winpthread linked in).
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
add_link_options(-static)


# The installer's uninstaller, beside the installed program: its mark that it was installed, so it
# keeps results in %APPDATA% (results/ResultsPlaceWindows.cpp, dist/windows/installer.nsi).
set(BRUM_WINDOWS_UNINSTALLER uninstall.exe)
