// EFormError: why a form description could not be read or written, with its file, line and item.
#pragma once

#include <stdexcept>
#include <string>

// One message for the whole failure: "<file>, line <n>: <what> '<item>'". Line is 0 when the
// failure belongs to no line (a writer asked for a class it does not know, say).
class EFormError : public std::runtime_error {
public:
    EFormError(std::string file, int line, std::string what, std::string item)
        : std::runtime_error(Compose(file, line, what, item)), File(std::move(file)), Line(line),
          What(std::move(what)), Item(std::move(item)) {}

    std::string File;
    int Line;
    std::string What;
    std::string Item;

private:
    static std::string Compose(const std::string& file, int line, const std::string& what,
                               const std::string& item) {
        std::string text = file;
        if (line > 0) text += ", line " + std::to_string(line);
        text += ": " + what;
        if (!item.empty()) text += " '" + item + "'";
        return text;
    }
};
