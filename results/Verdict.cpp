// The verdict rule: the table's best is asked only of a table with lines; the score's own steps
// follow from the highest down.
#include "results/Verdict.h"

std::string Verdict(const TResultsTable& table, std::int32_t score) {
    if (table.Count() == 0 || score > table.BestScore()) {
        return "Лучший результат !!!";
    }
    if (score >= 140) {
        return "Очень хорошо !!!";
    }
    if (score >= 130) {
        return "Не плохо !!!";
    }
    return "Думай лучше !!!";
}
