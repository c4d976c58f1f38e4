// Verdict: the words the end banner gives a finished game's score, measured against the table.
#pragma once

#include "results/ResultsTable.h"

#include <cstdint>
#include <string>

// "Лучший результат !!!" for the first result or one above the table's best; otherwise by the score
// alone: 140 and more "Очень хорошо !!!", 130 and more "Не плохо !!!", less "Думай лучше !!!". The
// table is the one before the score goes in. UTF-8.
std::string Verdict(const TResultsTable& table, std::int32_t score);
