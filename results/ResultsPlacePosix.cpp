// Where results live on POSIX systems: which program folders are installed ones (a system program
// folder, or one whose prefix holds the installed desktop entry or metadata), and the user's data
// folder by the XDG rules.
#include "results/ResultsTable.h"

#include <filesystem>
#include <system_error>

#include "platform/system/SysUtils.h"

bool IsSystemProgramFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(
        folder.empty() ? std::filesystem::current_path(error) : PathOfUtf8(folder), error);
    if (error) return false;
    for (const char* system : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games", "/usr/local/bin",
                               "/usr/local/sbin", "/usr/local/games"}) {
        if (absolute == std::filesystem::path(system)) return true;
    }
    return false;
}

bool IsInstalledProgramFolder(const std::string& folder) {
    if (IsSystemProgramFolder(folder)) return true;
    // The program's folder comes from its own file's path, links followed, so ".." is the prefix it
    // was installed under, never the folder of a link to it.
    const std::string prefix = (folder.empty() ? std::string("./") : folder) + "../share/";
    for (const char* installed :
         {"applications/" BRUM_APP_ID ".desktop", "metainfo/" BRUM_APP_ID ".metainfo.xml"}) {
        if (FileKind(prefix + installed) == fkFile) return true;
    }
    return false;
}

std::string UserResultsFolder() {
    const std::string dataHome = UserDataHome();
    if (dataHome.empty()) return {};
    return dataHome + (dataHome.back() == '/' ? "" : "/") + "brumziki/";
}
