// Fuzz target for form descriptions: arbitrary bytes are read as a form's description. A failure
// must leave the form without any component the reading created; a description that reads must
// write back to text that reads again and writes to the very same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/forms/FormReader.h"
#include "platform/forms/FormWriter.h"
#include "platform/graphics/BmpFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "form description check failed: %s\n", what);
    std::abort();
}

// A form with one handler of every kind of event the standard classes have.
class TFuzzForm : public TForm {
public:
    explicit TFuzzForm(TComponent* owner) : TForm(owner) {
        Bindings.Handler("Notify", this, &TFuzzForm::Notify)
            .Handler("Mouse", this, &TFuzzForm::Mouse)
            .Handler("MouseMove", this, &TFuzzForm::PointerMove)
            .Handler("Key", this, &TFuzzForm::Key)
            .Handler("CloseQuery", this, &TFuzzForm::AskClose);
    }
    TFormBindings Bindings;
    void Notify(TObject*) {}
    void Mouse(TObject*, TMouseButton, TShiftState, int, int) {}
    void PointerMove(TObject*, TShiftState, int, int) {}
    void Key(TObject*, WORD&, TShiftState) {}
    void AskClose(TObject*, bool&) {}
};

const std::vector<std::uint8_t>& SmallPicture() {
    static const std::vector<std::uint8_t> bytes = [] {
        TBitmap picture(3, 2, pf24bit);
        return WriteBmp(picture);
    }();
    return bytes;
}

TFormReader& Reader() {
    static TFormReader reader = [] {
        TFormReader r;
        r.SetResolver([](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
            if (name == "p.bmp") return std::span<const std::uint8_t>(SmallPicture());
            return std::nullopt;
        });
        return r;
    }();
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TApplication application(std::make_unique<THeadlessBackend>());
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto form = std::make_unique<TFuzzForm>(nullptr);
    const int before = form->ComponentCount();
    std::string written;
    try {
        Reader().ReadText(*form, text, "fuzz.dfm", form->Bindings);
    } catch (const EFormError& e) {
        if (form->ComponentCount() != before) std::fprintf(stderr, "%s\n", e.what());
        Check(form->ComponentCount() == before, "a failed reading left components behind");
        return 0;
    }
    written = WriteForm(*form);

    auto again = std::make_unique<TFuzzForm>(nullptr);
    try {
        Reader().ReadText(*again, written, "written.dfm", again->Bindings);
    } catch (const EFormError& e) {
        std::fprintf(stderr, "%s\n--- written ---\n%s", e.what(), written.c_str());
        Check(false, "what the writer wrote does not read");
    }
    Check(WriteForm(*again) == written, "writing what was written gives another text");
    return 0;
}
