// The root of the component tree: a name, an owner that frees what it owns, and removal notices.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TOperation { opInsert, opRemove };

class TComponent;
// Event handlers receive their sender as the component that raised the event.
using TObject = TComponent;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component belongs to its owner, which frees it (and everything it owns) when it goes, the last
// created first. When a component is removed, its owner and every component the owner holds hear of
// it through Notification, and so does every component that asked with FreeNotification; that is how
// references between components are dropped before they dangle.
class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // Creates a component owned by `owner`, which frees it. A component without an owner is made
    // with std::make_unique and kept by its creator.
    template <class T, class... TArgs> static T* Create(TComponent* owner, TArgs&&... args) {
        assert(owner != nullptr && "Create needs an owner");
        auto component = std::make_unique<T>(owner, std::forward<TArgs>(args)...);
        T* result = component.get();
        owner->InsertComponent(std::move(component));
        result->AfterConstruction();
        return result;
    }

    // Runs once the component is built and in its owner's list (a form raises OnCreate here).
    virtual void AfterConstruction() {}

    const std::string& Name() const { return FName; }
    virtual void SetName(std::string name) { FName = std::move(name); }
    TComponent* Owner() const { return FOwner; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)).get(); }
    // The owned component of that name (case-insensitive for ASCII, as names are identifiers), or null.
    TComponent* FindComponent(std::string_view name) const;

    // Frees an owned component now, telling everyone concerned first.
    void FreeComponent(TComponent* component);
    // Frees this component through its owner.
    void Free();

    // Asks to be told (Notification with opRemove) when `component` goes, whoever owns it.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // True once the component's destruction has begun.
    bool Destroying() const { return FDestroying; }

    // While a form description is read into the component its settings arrive one by one, so the
    // ones that depend on others (a label's size on its caption, font and alignment) wait. The
    // reader calls BeginLoading before the first setting and, once every setting and reference of
    // the form is in place, EndLoading and then Loaded.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    void EndLoading() { FLoading = false; }
    // Applies what waited for the whole description.
    virtual void Loaded() {}

protected:
    // Told when a component is inserted into or removed from the tree this component belongs to.
    // The default passes the notice on to every owned component.
    virtual void Notification(TComponent* component, TOperation operation);

    // Runs while the component is still whole, just before it is freed by its owner (or by the
    // destructor of one without an owner, for the base part only): marks it as going and frees the
    // owned components, last created first. Overrides raise their destroy events first, then call
    // this.
    virtual void BeforeDestruction();
    void DestroyComponents();

    void InsertComponent(std::unique_ptr<TComponent> component);

private:
    void NotifyRemoval();

    std::string FName;
    TComponent* FOwner;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    // Components to tell when this one goes, and components this one asked to hear of.
    std::vector<TComponent*> FFreeNotifies;
    std::vector<TComponent*> FWatching;
    bool FDestroying = false;
    bool FLoading = false;
};
