// A window with the game's seven picture buttons as the game sets them up, for looking at them:
// the main window's four over the banner, the hall of fame's two over a second banner, and the
// name dialog's lime "ОК". Keys: D disables or enables every button; Escape ends the program.
// Usage: brum_button_sample [--headless DIR] (headless: writes the four looks as BMP files to DIR).
#include "assets/Assets.h"
#include "controls/Orvcool.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TBitmap LoadAsset(const std::string& name) {
    auto bytes = FindAsset(name);
    if (!bytes) throw std::runtime_error("missing embedded picture " + name);
    TBitmap picture;
    picture.LoadFromBMP(*bytes);
    return picture;
}

class TButtonSampleForm : public TForm {
public:
    explicit TButtonSampleForm(TComponent* owner) : TForm(owner) {
        SetCaption("Кнопки");
        SetClientWidth(560);
        SetClientHeight(330);
        SetColor(clBtnFace);
        KeyPreview = true;
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            if (key == 'D') {
                for (TOrvCoolBtn* b : Buttons) {
                    b->SetEnabled(!b->Enabled());
                }
            } else if (key == VK_ESCAPE) {
                Close();
            }
        };

        // The main window's top panel: the banner and four buttons over it.
        TImage* banner = AddBanner(0);
        AddButton(banner, 12, 12, 133, 32, "Новая игра", "glyph_newgame.bmp");
        AddButton(banner, 328, 52, 112, 32, "Выход", "glyph_exit.bmp");
        AddButton(banner, 148, 12, 149, 32, "Доска почёта", "glyph_halloffame.bmp");
        AddButton(banner, 300, 12, 141, 32, "Новый игрок", "glyph_newplayer.bmp");
        // The hall of fame's top: the same banner and two buttons.
        TImage* second = AddBanner(125);
        AddButton(second, 16, 125 + 8, 120, 40, "Закрыть", "glyph_exit.bmp");
        AddButton(second, 144, 125 + 8, 120, 40, "Очистить", "glyph_clear.bmp");
        // The name dialog's button: lime, opaque, disabled until a name is typed.
        TOrvCoolBtn* ok = AddButton(nullptr, 272, 270, 72, 40, "ОК", "glyph_ok.bmp");
        ok->SetColor(clLime);
        ok->SetEnabled(false);
    }

    std::vector<TOrvCoolBtn*> Buttons;

private:
    TImage* AddBanner(int top) {
        auto* panel = Create<TPanel>(this);
        panel->SetParent(this);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clBlack);
        panel->SetBounds(0, top, 560, 121);
        auto* image = Create<TImage>(this);
        image->SetParent(this);
        image->SetBounds(0, top, 541, 121);
        image->Picture().Assign(LoadAsset("banner.bmp"));
        return image;
    }

    TOrvCoolBtn* AddButton(TImage* image, int left, int top, int width, int height, const char* caption,
                           const char* glyphName) {
        auto* b = Create<TOrvCoolBtn>(this);
        b->SetParent(this);
        b->SetBounds(left, top, width, height);
        b->SetCaption(caption);
        b->Font().SetName("Arial Cyr");
        b->Font().SetHeight(-16);
        b->Font().SetColor(clBlack);
        TBitmap glyph = LoadAsset(glyphName);
        b->SetGlyph(&glyph);
        b->SetNumGlyphs(2);
        b->SetDownNumGlyphs(2);
        b->SetLayout(blGlyphLeft);
        b->SetAlignment(taCenter);
        b->SetAlignmentVert(tvaCenter);
        b->SetWordWarp(true);
        b->SetBorderStyle(bsNone);
        b->SetColor(clBtnFace);
        b->SetBorderVisible(true);
        b->SetBorderActiveVisible(true);
        if (image != nullptr) {
            b->SetTransparent(true);
            b->SetParentBackGround(image);
        }
        b->OnClick = [caption](TObject*) {
            std::printf("click %s\n", caption);
            std::fflush(stdout);
        };
        Buttons.push_back(b);
        return b;
    }
};

// Feeds the headless backend one mouse event and lets the loop handle it.
void Mouse(TApplication& app, THeadlessBackend& backend, TForm& form, TBackendEventKind kind, int x, int y) {
    TBackendEvent e;
    e.Kind = kind;
    e.Window = &form;
    e.X = x;
    e.Y = y;
    e.Button = mbLeft;
    backend.PushEvent(e);
    app.ProcessMessages();
}

int RunHeadless(const std::string& dir) {
    auto backend = std::make_unique<THeadlessBackend>();
    THeadlessBackend& headless = *backend;
    TApplication app(std::move(backend));
    TButtonSampleForm* form = nullptr;
    app.CreateForm(form);
    form->Show();
    app.ProcessMessages();
    form->Surface().SaveToFile(dir + "/button-normal.bmp");
    Mouse(app, headless, *form, bekMouseMove, 60, 25);
    form->Surface().SaveToFile(dir + "/button-hot.bmp");
    Mouse(app, headless, *form, bekMouseDown, 60, 25);
    form->Surface().SaveToFile(dir + "/button-pressed.bmp");
    Mouse(app, headless, *form, bekMouseUp, 60, 25);
    Mouse(app, headless, *form, bekMouseMove, 550, 320);
    for (TOrvCoolBtn* b : form->Buttons) {
        b->SetEnabled(!b->Enabled());
    }
    app.ProcessMessages();
    form->Surface().SaveToFile(dir + "/button-disabled.bmp");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 2 && std::strcmp(argv[1], "--headless") == 0) return RunHeadless(argv[2]);
        TApplication app(MakeSdlBackend());
        app.Initialize();
        app.SetTitle("Кнопки");
        TButtonSampleForm* form = nullptr;
        app.CreateForm(form);
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brum_button_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
