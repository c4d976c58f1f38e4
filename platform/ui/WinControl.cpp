// Containers: children in stacking order, alignment, focus and the painting of children.
#include "platform/ui/WinControl.h"

#include "platform/system/RestoreOnExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <algorithm>

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    ControlStyle |= csAcceptsControls;
}

TWinControl::~TWinControl() {
    // Children owned elsewhere outlive their parent here: they are only taken off it.
    while (!FControls.empty()) {
        // The loop ends only because SetParent(nullptr) takes the child out of FControls; each
        // pass detaches the topmost remaining child.
        FControls.back()->SetParent(nullptr);
    }
}

void TWinControl::InsertControl(TControl* control) {
    // Appending puts the new child on top of the stacking order, so it is painted last and
    // hit-tested first.
    FControls.push_back(control);
    if (control->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    // std::erase drops every entry equal to the pointer, not just the first.
    std::erase(FControls, control);
    if (control->Align() != alNone) Realign();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // Compared before the base call changes Width and Height; a pure move keeps the size and skips
    // the relayout.
    bool resized = width != Width() || height != Height();
    TControl::SetBounds(left, top, width, height);
    if (resized) Realign();
}

void TWinControl::ChangeScale(int m, int d) {
    if (m == d) return;
    {
        // Every child scales its own stored bounds; aligning meanwhile would scale some twice.
        TRestoreOnExit<bool> aligning(FAligning, true);
        // Iterating a copy keeps the loop valid if a child's scaling changes FControls.
        const std::vector<TControl*> children = FControls;
        for (TControl* child : children) {
            child->ChangeScale(m, d);
        }
        TControl::ChangeScale(m, d);
    }
    // One layout after the guard is restored, on the already scaled bounds.
    Realign();
}

void TWinControl::Realign() {
    // Guards against re-entry when placing a child leads back into this container's own layout.
    if (FAligning) return;
    FAligning = true;
    // The free area shrinks as each edge child takes its band; e.g. a 200x100 client with an alTop
    // child 20 high and an alLeft child 30 wide gives top (0,0,200,20), left (0,20,30,80), client
    // (30,20,170,80).
    TRect area = ClientRect();
    auto place = [&](TAlign which) {
        for (TControl* c : FControls) {
            if (c->Align() != which || !c->Visible()) continue;
            switch (which) {
            case alTop:
                c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
                area.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(area.Left, area.Bottom - c->Height(), area.Width(), c->Height());
                area.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(area.Left, area.Top, c->Width(), area.Height());
                area.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(area.Right - c->Width(), area.Top, c->Width(), area.Height());
                area.Right -= c->Width();
                break;
            case alClient:
                // Clamped because edge children can overrun the area; every alClient child gets
                // the same remaining rectangle.
                c->SetBounds(area.Left, area.Top, std::max(0, area.Width()), std::max(0, area.Height()));
                break;
            case alNone:
                break;
            }
        }
    };
    // Kinds are placed in this fixed order whatever the stacking order; within one kind, stacking
    // order decides.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        place(a);
    }
    FAligning = false;
}

bool TWinControl::CanFocus() const {
    return false;
}

void TWinControl::SetFocus() {
    if (TForm* form = ParentForm()) form->SetActiveControl(this);
}

bool TWinControl::Focused() const {
    TForm* form = ParentForm();
    return form != nullptr && form->ActiveControl() == this;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::TextInput(const std::string&) {}

void TWinControl::FocusChanged(bool) {}

TControl* TWinControl::ControlAtPos(int x, int y, bool allowDisabled) {
    // x and y are in this control's client coordinates; children are tried topmost first, with the
    // point shifted into each child's own coordinates, and this control answers when no child
    // does.
    if (!ClientRect().Contains(x, y)) return nullptr;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
        if (TControl* hit = c->ControlAtPos(x - c->Left(), y - c->Top(), allowDisabled)) return hit;
    }
    return this;
}

void TWinControl::PaintControls(const TRect& formRect, TControl* first) {
    TForm* form = ParentForm();
    if (form == nullptr) return;
    auto start = FControls.begin();
    // A `first` that is not a child leaves start at the end, so nothing is painted.
    if (first != nullptr) start = std::find(FControls.begin(), FControls.end(), first);
    // Copy: painting must not be disturbed by a handler that changes the children.
    std::vector<TControl*> order(start, FControls.end());
    for (TControl* c : order) {
        if (!c->Visible()) continue;
        // The area clipped here is passed down, so grandchildren are clipped to their parent too.
        TRect area = c->VisibleFormRect().Intersect(formRect);
        if (area.IsEmpty()) continue;
        c->PaintArea(area);
        if (auto* container = dynamic_cast<TWinControl*>(c)) container->PaintControls(area, nullptr);
    }
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : std::vector<TControl*>(FControls)) {
        c->ParentFontChanged();
    }
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : std::vector<TControl*>(FControls)) {
        c->ParentColorChanged();
    }
}

// Passes an inherited colour change on to every child.
void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
    for (TControl* c : std::vector<TControl*>(FControls)) {
        c->ParentColorChanged();
    }
}
