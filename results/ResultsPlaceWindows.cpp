// Where results live on Windows: beside the program when its folder is writable (the portable zip),
// except in the folder the installer put it in, which holds the installer's uninstaller; otherwise
// the user's %APPDATA%\Brumziki\. No folder counts as a system program folder: the rule "beside it
// only where it can be written" keeps results out of Program Files for every player who cannot
// write there, and the uninstaller's mark keeps them out for an administrator too.
#include "results/ResultsTable.h"

#include "platform/system/SysUtils.h"

#ifndef BRUM_WINDOWS_UNINSTALLER
#error "BRUM_WINDOWS_UNINSTALLER is given by the build"
#endif

bool IsSystemProgramFolder(const std::string& /*folder*/) {
    return false;
}

bool IsInstalledProgramFolder(const std::string& folder) {
    return FileKind((folder.empty() ? std::string(".\\") : folder) + BRUM_WINDOWS_UNINSTALLER) == fkFile;
}

std::string UserResultsFolder() {
    const std::string dataHome = UserDataHome();
    if (dataHome.empty()) return {};
    const char last = dataHome.back();
    return dataHome + (last == '\\' || last == '/' ? "" : "\\") + "Brumziki\\";
}
