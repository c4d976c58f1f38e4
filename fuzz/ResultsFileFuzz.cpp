// Fuzz target for the results file: arbitrary bytes are loaded as the file, saved as the exit
// saves with nothing new, then a result is entered and the table is saved and read again. Every
// line the entry did not touch must come back byte for byte, the entry must follow the ranking
// rule, and a save must leave the file as it was unless the table changed. Then another copy of the
// game, started on the same bytes, saves a result of its own: the file must hold the merge.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/WorkFolder.h"
#include "platform/system/Cp1251.h"
#include "results/ResultLine.h"
#include "results/ResultsTable.h"
#include "tests/kit/ReferenceLines.h"

namespace {

using Lines = std::vector<std::string>;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "results file check failed: %s\n", what);
    std::abort();
}

Lines LinesOf(const TResultsTable& table) {
    Lines lines;
    for (int i = 0; i < table.Count(); ++i)
        lines.push_back(table[i]);
    return lines;
}

std::string ReadBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every reader of a line must give well-formed UTF-8 whatever the bytes.
void CheckReaders(const std::string& line) {
    for (const std::string& text : {ResultScoreText(line), ResultDate(line), ResultName(line)}) {
        std::string again;
        for (const char32_t codePoint : DecodeUtf8(text))
            AppendUtf8(again, codePoint);
        Check(again == text, "a field read back is not well-formed UTF-8");
    }
    Check(ResultScore(line) >= 0 && ResultScore(line) <= 999, "score field out of range");
    Check(ResultSeconds(line) >= 0 && ResultSeconds(line) <= 999, "seconds field out of range");
}

// What of a file a load reads: all of it, or of a larger one its first MaxResultsFileSize bytes up to
// their last line end.
std::string Head(const std::string& bytes) {
    if (bytes.size() <= MaxResultsFileSize) return bytes;
    const std::string first = bytes.substr(0, MaxResultsFileSize);
    const auto end = first.find_last_of("\r\n");
    return end == std::string::npos ? std::string() : first.substr(0, end + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TWorkFolder folder("brum-results-fuzz");
    static const std::string fileName = folder.File("Scores.tbl");
    if (size == 0) return 0;

    // The first byte picks the new result's score; the rest is the file.
    const int score = data[0] % 151;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    TResultsTable table;
    table.LoadResults(fileName);
    // Another copy of the game, started on the same file.
    TResultsTable other;
    other.LoadResults(fileName);
    const Lines before = LinesOf(table);
    Check(before == ReferenceSplit(Head(bytes)), "lines differ from the reference split");
    Check(table.SaveResults(), "save without news failed");
    Check(ReadBytes(fileName) == bytes, "a save without news changed the file");
    for (const auto& line : before)
        CheckReaders(line);

    const std::string entered = ComposeResultLine(score, 180, "FUZZ", TDate{2024, 2, 5});
    table.EnterResult(entered);
    const Lines after = LinesOf(table);
    const int rank = table.ResultRank();
    const int count = static_cast<int>(before.size());

    Check(rank >= 0 && rank <= count, "rank outside the table");
    for (int i = 0; i < rank; ++i)
        Check(ResultScore(before[i]) >= score, "entered below a lower score");
    Check(rank == count || ResultScore(before[rank]) < score, "scan went past a lower score");
    Check(static_cast<int>(after.size()) == std::min(count + 1, MaxResults), "table not cut to eight");
    for (int i = 0; i < static_cast<int>(after.size()); ++i) {
        const std::string& expected = i < rank ? before[i] : i == rank ? entered : before[i - 1];
        Check(after[i] == expected, "a line changed");
    }

    std::string text;
    for (const auto& line : after)
        text += line + "\r\n";
    // A result cut off at once changes nothing, unless the cut shortened a longer loaded table; a
    // text the next start would refuse to read is not written.
    const bool changed = rank < MaxResults || count > MaxResults;
    const bool fits = text.size() <= MaxResultsFileSize;
    Check(table.SaveResults(fileName) == (fits || !changed), "save failed");
    Check(ReadBytes(fileName) == (changed && fits ? text : bytes), "file differs from the table");
    TResultsTable again;
    again.LoadResults(fileName);
    Check(LinesOf(again) == (fits ? after : before), "lines differ after saving");

    // The other copy saves a result of its own: it merges it into what this copy's save left, by
    // the entry rule; where it cannot read that file, it writes its own table.
    const std::string current = ReadBytes(fileName);
    const std::string otherLine = ComposeResultLine(150 - score, 0, "OTHER", TDate{2024, 2, 6});
    other.EnterResult(otherLine);
    Lines base = ReferenceSplit(Head(current));
    Lines merged = base;
    std::size_t at = 0;
    while (at < merged.size() && ResultScore(merged[at]) >= ResultScore(otherLine))
        ++at;
    merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(at), otherLine);
    if (merged.size() > static_cast<std::size_t>(MaxResults)) merged.resize(MaxResults);
    std::string mergedText;
    for (const auto& line : merged)
        mergedText += line + "\r\n";
    const bool writes = merged != base;
    const bool mergedFits = mergedText.size() <= MaxResultsFileSize;
    Check(other.SaveResults() == (!writes || mergedFits), "the other copy's save failed");
    Check(ReadBytes(fileName) == (writes && mergedFits ? mergedText : current),
          "the other copy's save lost a line or wrote a wrong one");
    if (writes && mergedFits) {
        Check(LinesOf(other) == merged, "the other copy does not show what it saved");
        const int otherRank = other.ResultRank();
        Check(otherRank >= MaxResults || (otherRank < other.Count() && other[otherRank] == otherLine),
              "the other copy's rank is not on its line");
    }
    return 0;
}
