// The command line. Desktop programs take two words, --help and --version; the help is printed in
// Russian where the user's messages are (LC_ALL, LC_MESSAGES, LANG, in the order the C library reads
// them), else in English, and names the file the results of this copy of the program are kept in.
#include "app/CommandLine.h"

#include "platform/system/SysUtils.h"
#include "results/ResultsTable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#ifndef BRUM_VERSION
#error "BRUM_VERSION is given by the build"
#endif

namespace {
// The locale the user's messages are in: the first of the three variables that is set and not empty.
bool MessagesInRussian() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return std::string_view(value).starts_with("ru");
    }
    return false;
}

constexpr const char* EnglishHelp =
    "Usage: brumziki [--help | --version]\n"
    "\n"
    "Брумзики (Brumziki), a puzzle game for one player. The board holds 15 x 10 pieces of five\n"
    "kinds. Click a piece to select the group of same-kind pieces joined to it by their sides (two or\n"
    "more); the group blinks. Double-click it to remove it: one point a piece. The pieces above fall,\n"
    "empty columns close toward the centre, and you play on until the board is cleared (150 points),\n"
    "no two equal neighbours are left, or the 180 seconds run out.\n"
    "\n"
    "Type your name and press Enter, then click «Новая игра» (new game). Escape, or «Выход», asks\n"
    "before leaving; «Доска почёта» shows the best results, «Новый игрок» asks for another name.\n"
    "\n"
    "The eight best results are kept in\n"
    "  %s\n"
    "\n"
    "Options:\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

constexpr const char* RussianHelp =
    "Запуск: brumziki [--help | --version]\n"
    "\n"
    "Брумзики, головоломка для одного игрока. На доске 15 x 10 фишек пяти видов. Щелчок по фишке\n"
    "выделяет группу соседних (по сторонам) фишек того же вида, если их две или больше; группа\n"
    "мигает. Двойной щелчок убирает её: очко за фишку. Фишки сверху падают, пустые столбцы\n"
    "сдвигаются к середине, и игра идёт, пока доска не очищена (150 очков), пока есть две равные\n"
    "соседние фишки и пока не прошли 180 секунд.\n"
    "\n"
    "Введите имя и нажмите Enter, затем «Новая игра». Escape или «Выход» спрашивает, выйти ли.\n"
    "«Доска почёта» показывает лучшие результаты, «Новый игрок» спрашивает другое имя.\n"
    "\n"
    "Восемь лучших результатов хранятся в файле\n"
    "  %s\n"
    "\n"
    "Ключи:\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n";

// Where a save of this copy of the program would go, as an absolute path where one can be told.
std::string ResultsFile() {
    const std::string program = ProgramFilePath();
    const std::string folder = program.empty() ? std::string() : ExtractFilePath(program);
    return FindResultsPlace(folder, UserResultsFolder()).SaveFile;
}

// The answer once the text has been printed: 0 when it reached the standard output, else 1 with
// the reason on the error output (a full disk, a closed output), so a script that keeps the help
// or the version never takes an empty file for it. errno is cleared before the printing.
int Delivered(int printed) {
    if (printed >= 0 && std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "brumziki: cannot write to the standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return 1;
}
} // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::string_view word = argv[1];
    if (argc == 2 && word == "--help") {
        const std::string file = ResultsFile();
        errno = 0;
        return Delivered(std::printf(MessagesInRussian() ? RussianHelp : EnglishHelp, file.c_str()));
    }
    if (argc == 2 && word == "--version") {
        errno = 0;
        return Delivered(std::printf("brumziki %s\n", BRUM_VERSION));
    }
    const char* unexpected = argc == 2 || (word != "--help" && word != "--version") ? argv[1] : argv[2];
    std::fprintf(stderr, "brumziki: unexpected argument '%s' (brumziki --help tells what it takes)\n",
                 unexpected);
    return 2;
}
