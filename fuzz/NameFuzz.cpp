// Fuzz target for a player's name on its whole way: arbitrary bytes are typed into the name
// dialog's edit box as text events, confirmed with Enter, composed into a result line, entered into
// a table, saved, loaded into a fresh table and painted in the hall of fame. The name must come
// back as typed, in capitals, within what CP1251 holds and within 255 characters; the line must
// keep its fixed fields; the file must read back as the lines that were saved.
//
// The checks use a reference of their own, written from the code page's definition rather than
// taken from the program: a strict UTF-8 decoder, the CP1251 table and its capitals.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "controls/Orvcool.h"
#include "fuzz/WorkFolder.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PaintBox.h"
#include "results/ResultLine.h"
#include "results/ResultsTable.h"
#include "results/Unit2.h"
#include "results/Unit4.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "name check failed: %s\n", what);
    std::abort();
}

// ---------------------------------------------------------------------------------------------------
// The reference.

// The code points of CP1251's bytes 0x80 to 0xBF (0 for the unassigned 0x98); 0xC0 to 0xFF are
// U+0410 to U+044F, and the bytes below 0x80 are ASCII.
constexpr std::array<char32_t, 64> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t Cp1251CodePoint(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return Cp1251High[byte - 0x80];
}

// The byte that holds a code point, or -1.
int Cp1251ByteOf(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (Cp1251CodePoint(static_cast<unsigned char>(byte)) == codePoint) return byte;
    }
    return -1;
}

// The capital of a small letter, byte for byte: Latin a-z, Cyrillic а-я, and the small letters of
// the 0x80-0xBF rows beside their capitals.
unsigned char Cp1251Capital(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 0x20);
    if (byte >= 0xE0) return static_cast<unsigned char>(byte - 0x20);
    constexpr std::array<std::pair<unsigned char, unsigned char>, 15> pairs = {{
        {0x83, 0x81},
        {0x90, 0x80},
        {0x9A, 0x8A},
        {0x9C, 0x8C},
        {0x9D, 0x8D},
        {0x9E, 0x8E},
        {0x9F, 0x8F},
        {0xA2, 0xA1},
        {0xB3, 0xB2},
        {0xB4, 0xA5},
        {0xB8, 0xA8},
        {0xBA, 0xAA},
        {0xBC, 0xA3},
        {0xBE, 0xBD},
        {0xBF, 0xAF},
    }};
    for (const auto& [small, capital] : pairs) {
        if (byte == small) return capital;
    }
    return byte;
}

bool IsSmallLetter(unsigned char byte) {
    return Cp1251Capital(byte) != byte;
}

// Strict UTF-8 (the well-formed byte sequences of the Unicode standard); a byte that begins no
// well-formed sequence gives nothing, and decoding goes on at the next byte.
std::u32string DecodeStrict(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const auto in = [](unsigned char b, unsigned char low, unsigned char high) {
        return b >= low && b <= high;
    };
    while (i < text.size()) {
        const unsigned char b0 = at(i);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (in(b0, 0xC2, 0xDF)) {
            length = 2;
        } else if (in(b0, 0xE0, 0xEF)) {
            length = 3;
            low = b0 == 0xE0 ? 0xA0 : 0x80;
            high = b0 == 0xED ? 0x9F : 0xBF;
        } else if (in(b0, 0xF0, 0xF4)) {
            length = 4;
            low = b0 == 0xF0 ? 0x90 : 0x80;
            high = b0 == 0xF4 ? 0x8F : 0xBF;
        }
        bool wellFormed = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; wellFormed && k < length; ++k) {
            wellFormed =
                k == 1 ? in(at(i + 1), low, high) : in(at(i + static_cast<std::size_t>(k)), 0x80, 0xBF);
        }
        if (!wellFormed) {
            ++i;
            continue;
        }
        char32_t codePoint = b0 & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            codePoint = (codePoint << 6) | (at(i + static_cast<std::size_t>(k)) & 0x3F);
        }
        out.push_back(codePoint);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// What one text event leaves in an upper-case box that holds only what CP1251 can store: the
// characters the code page has, control characters (C0 and DEL) left out, small letters as
// capitals; as CP1251 bytes.
std::string TypedBytes(std::string_view event) {
    std::string bytes;
    for (const char32_t codePoint : DecodeStrict(event)) {
        const int byte = Cp1251ByteOf(codePoint);
        if (byte < 0x20 || byte == 0x7F) continue;
        bytes.push_back(static_cast<char>(Cp1251Capital(static_cast<unsigned char>(byte))));
    }
    return bytes;
}

std::u32string CodePointsOf(std::string_view cp1251) {
    std::u32string codePoints;
    for (const char byte : cp1251) {
        codePoints.push_back(Cp1251CodePoint(static_cast<unsigned char>(byte)));
    }
    return codePoints;
}

// ---------------------------------------------------------------------------------------------------
// The program's part: the two dialogs on the headless backend, made once.

// The application with a plain main window, the hall of fame showing `Shown` and the name dialog,
// which reports what it confirms. The table outlives the forms that paint it.
struct TWorld {
    TResultsTable Shown;
    TApplication Application{std::make_unique<THeadlessBackend>()};
    TForm* Main = nullptr;
    bool Confirmed = false;
    std::string ConfirmedName;
    TWorkFolder Folder{"brum-name-fuzz"};

    TWorld() {
        Application.CreateForm(Main);
        Application.CreateForm(Form2);
        Application.CreateForm(Form4);
        Main->Show();
        Form2->SetResults(Shown);
        // The emblem behind the table costs most of a paint and holds nothing of the name; without
        // it the table is painted on the form's black.
        Form2->Image2->SetVisible(false);
        Form2->Show();
        Form4->OnNameConfirmed = [this](const std::string& name) {
            Confirmed = true;
            ConfirmedName = name;
        };
    }
};

TWorld& World() {
    static TWorld world;
    return world;
}

void Send(TBackendEventKind kind, WORD key, std::string text = {}) {
    TBackendEvent event;
    event.Kind = kind;
    event.Window = Form4;
    event.Key = key;
    event.Text = std::move(text);
    World().Application.DispatchEvent(event);
}

void PressKey(WORD key) {
    Send(bekKeyDown, key);
    Send(bekKeyUp, key);
}

std::string ReadBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// How many pixels of the hall of fame's first row, between x = from and x = to of its paint box,
// show the row's red.
int RedInFirstRow(int from, int to) {
    const TPaintBox& pb = *Form2->PB;
    int count = 0;
    for (int y = 49; y < 50 + 24; ++y) {
        for (int x = from; x < to; ++x) {
            count += Form2->Surface().Pixels(pb.Left() + x, pb.Top() + y) == clRed ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// fontconfig keeps memory from its start (on the first text measured) where the leak checker
// cannot see it, and frees it only at exit; a leak check after any later input would report it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TWorld& world = World();
    if (size < 3) return 0;

    // The first bytes pick the score, the seconds and the size of each text event (0: all at once;
    // never more than 64 events); the rest is typed.
    const int score = data[0] % 151;
    const int elapsed = data[1] % 181;
    const std::string_view typed(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::size_t eventSize = data[2] == 0 ? std::max<std::size_t>(typed.size(), 1)
                                               : std::max<std::size_t>(data[2], (typed.size() + 63) / 64);

    // The dialog opens with its previous text selected; Delete empties it, and the text arrives.
    world.Confirmed = false;
    if (Form4->Visible()) Form4->Hide(); // still open after an empty box
    Form4->Show();
    Check(Form4->Edit1->SelLength() == static_cast<int>(DecodeStrict(Form4->Edit1->Text()).size()),
          "the opening does not select the whole text");
    PressKey(VK_DELETE);
    Check(Form4->Edit1->Text().empty(), "Delete left text behind");
    std::string expected;
    for (std::size_t at = 0; at < typed.size(); at += eventSize) {
        const std::string_view event = typed.substr(at, eventSize);
        Send(bekText, 0, std::string(event));
        // The box takes no more than a result line stores; what does not fit is dropped.
        expected = (expected + TypedBytes(event)).substr(0, ResultNameMaxLength);
    }
    const std::string expectedUtf8 = EncodeUtf8(CodePointsOf(expected));
    Check(Form4->Edit1->Text() == expectedUtf8, "the box does not hold what was typed");
    Check(Form4->OrvCoolBtn1->Enabled() == !expected.empty(),
          "ОК is not enabled exactly while there is text");
    for (const char byte : expected) {
        Check(!IsSmallLetter(static_cast<unsigned char>(byte)), "a small letter in the box");
    }
    world.Application.ProcessMessages(); // paints the box with its text

    PressKey(VK_RETURN);
    Check(world.Confirmed == !expected.empty(), "Enter confirmed an empty box, or did not confirm a name");
    Check(Form4->Visible() == expected.empty(), "the dialog did not close on its confirmation alone");
    const std::string name = world.Confirmed ? world.ConfirmedName : std::string();
    Check(name == expectedUtf8, "the confirmed name is not what the box held");

    // The line: 3 + 3 digits, an 8-character date and the name's CP1251 bytes.
    const std::string line = ComposeResultLine(score, elapsed, name);
    Check(line.size() >= 14 && std::all_of(line.begin(), line.begin() + 6, IsDigit), "the line's numbers");
    Check(line.size() == 14 + expected.size() && line.compare(14, std::string::npos, expected) == 0,
          "the line does not hold the name as typed");
    Check(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos, "a line break or NUL in a line");
    Check(ResultScore(line) == score && ResultSeconds(line) == elapsed, "the line's numbers read back");

    // Entered, saved, and read back by a fresh table as the next start reads it.
    const std::string fileName = world.Folder.File("Scores.tbl");
    std::filesystem::remove(fileName);
    TResultsTable table;
    table.LoadResults(fileName);
    table.EnterResult(line);
    Check(table.ResultRank() == 0 && table.Count() == 1, "the only result is not first");
    Check(table.SaveResults(), "the save failed");
    Check(ReadBytes(fileName) == line + "\r\n", "the file is not the line and CR LF");
    world.Shown = TResultsTable();
    world.Shown.LoadResults(fileName);
    Check(world.Shown.Count() == 1 && world.Shown[0] == line, "the loaded lines differ from the saved ones");
    const std::u32string shownName = CodePointsOf(expected.substr(0, ResultNameMaxLength));
    Check(ResultName(world.Shown[0]) == EncodeUtf8(shownName),
          "the hall of fame's name is not the typed one");

    // Painted: the row shows in red, and nothing of the name passes the clip at x = 250, short of
    // where the centred score begins.
    Form2->PB->Invalidate();
    world.Application.ProcessMessages();
    TBitmap scratch(1, 1);
    scratch.Canvas().Font.Assign(Form2->PB->Font());
    scratch.Canvas().Font.SetHeight(24);
    const int scoreLeft = Form2->ScoreCentre - 1 - scratch.Canvas().TextWidth(ResultScoreText(line)) / 2;
    Check(RedInFirstRow(0, Form2->PB->Width()) > 0, "the row is not painted");
    Check(RedInFirstRow(Form2->NameRight, std::min(scoreLeft, Form2->NameRight + 8)) == 0,
          "the name is painted past its clip");
    // Nothing of this input is kept but the box's text (and the backend's record of what it
    // presented, kept for tests), so the input frees what it allocates and the fuzzer has no cause
    // to look for leaks after it.
    world.Shown = TResultsTable();
    world.ConfirmedName = std::string();
    static_cast<THeadlessBackend&>(world.Application.Backend()).ClearPresented();
    return 0;
}
