// The component tree: ownership, lookup by name and removal notices.
#include "platform/ui/Component.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

TComponent::TComponent(TComponent* owner) : FOwner(owner) {}

TComponent::~TComponent() {
    FDestroying = true;
    NotifyRemoval();
    DestroyComponents();
}

void TComponent::BeforeDestruction() {
    FDestroying = true;
    DestroyComponents();
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
    TComponent* inserted = component.get();
    FComponents.push_back(std::move(component));
    Notification(inserted, opInsert);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& c : FComponents) {
        if (SameName(c->Name(), name)) return c.get();
    }
    return nullptr;
}

void TComponent::FreeComponent(TComponent* component) {
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
                           [component](const auto& c) { return c.get() == component; });
    assert(it != FComponents.end() && "FreeComponent of a component this one does not own");
    if (it == FComponents.end()) return;
    // Let the component finish its own business (destroy events, its children) while it is whole and
    // still reachable, then take it out of the tree, tell the rest and free it.
    component->BeforeDestruction();
    it = std::find_if(FComponents.begin(), FComponents.end(),
                      [component](const auto& c) { return c.get() == component; });
    std::unique_ptr<TComponent> doomed = std::move(*it);
    FComponents.erase(it);
    component->NotifyRemoval();
    Notification(component, opRemove);
    doomed.reset();
}

void TComponent::Free() {
    if (FOwner != nullptr) FOwner->FreeComponent(this);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        FreeComponent(FComponents.back().get());
    }
}

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this) return;
    if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
        component->FFreeNotifies.end()) {
        component->FFreeNotifies.push_back(this);
        FWatching.push_back(component);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (component == nullptr) return;
    std::erase(component->FFreeNotifies, this);
    std::erase(FWatching, component);
}

void TComponent::NotifyRemoval() {
    // Tell the watchers this one goes, and stop watching others, so no pointer is left either way.
    auto watchers = std::move(FFreeNotifies);
    FFreeNotifies.clear();
    for (TComponent* w : watchers) {
        std::erase(w->FWatching, this);
        w->Notification(this, opRemove);
    }
    for (TComponent* watched : FWatching) {
        std::erase(watched->FFreeNotifies, this);
    }
    FWatching.clear();
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) RemoveFreeNotification(component);
    // Copy: a handler may free components while the notice goes round.
    std::vector<TComponent*> owned;
    owned.reserve(FComponents.size());
    for (const auto& c : FComponents) {
        owned.push_back(c.get());
    }
    for (TComponent* c : owned) {
        bool stillOwned = std::any_of(FComponents.begin(), FComponents.end(),
                                      [c](const auto& own) { return own.get() == c; });
        if (stillOwned && c != component) c->Notification(component, operation);
    }
}
