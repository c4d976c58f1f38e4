// The component tree: ownership, order of freeing, lookup by name and removal notices.
#include "platform/ui/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> GLog;

class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, std::string name) : TComponent(owner) { SetName(std::move(name)); }
    ~TProbe() override { GLog.push_back("free " + Name()); }
    TComponent* Watched = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == Watched) {
            GLog.push_back(Name() + " forgets " + component->Name());
            Watched = nullptr;
        }
    }
};
} // namespace

TEST(ComponentTest, OwnerFreesItsComponentsLastCreatedFirstAndDepthFirst) {
    GLog.clear();
    {
        TComponent holder(nullptr);
        auto* root = TComponent::Create<TProbe>(&holder, "root");
        auto* a = TComponent::Create<TProbe>(root, "a");
        TComponent::Create<TProbe>(a, "a1");
        TComponent::Create<TProbe>(root, "b");
        EXPECT_EQ(root->ComponentCount(), 2);
    }
    EXPECT_EQ(GLog, (std::vector<std::string>{"free b", "free a1", "free a", "free root"}));
}

TEST(ComponentTest, FindsOwnedComponentsByNameIgnoringCase) {
    TProbe root(nullptr, "root");
    auto* image = TComponent::Create<TProbe>(&root, "Image1");
    auto* nested = TComponent::Create<TProbe>(image, "Inner");
    EXPECT_EQ(root.FindComponent("image1"), image);
    EXPECT_EQ(root.FindComponent("IMAGE1"), image);
    // Only direct components are found, as names are unique per owner.
    EXPECT_EQ(root.FindComponent("Inner"), nullptr);
    EXPECT_EQ(image->FindComponent("inner"), nested);
    EXPECT_EQ(root.FindComponent(""), nullptr);
}

TEST(ComponentTest, SiblingsAndWatchersHearOfARemovalBeforeThePointerDangles) {
    GLog.clear();
    TProbe form(nullptr, "form");
    TProbe otherForm(nullptr, "other");
    auto* image = TComponent::Create<TProbe>(&form, "image");
    auto* button = TComponent::Create<TProbe>(&form, "button");
    auto* remote = TComponent::Create<TProbe>(&otherForm, "remote");
    button->Watched = image;
    // A component of another owner hears of it only when it asked to.
    remote->Watched = image;
    remote->FreeNotification(image);

    form.FreeComponent(image);
    EXPECT_EQ(button->Watched, nullptr);
    EXPECT_EQ(remote->Watched, nullptr);
    EXPECT_EQ(form.FindComponent("image"), nullptr);
    // Everyone heard of it while it still existed.
    EXPECT_EQ(GLog, (std::vector<std::string>{"remote forgets image", "button forgets image", "free image"}));
}

TEST(ComponentTest, AWatcherThatGoesFirstIsNeverCalledAgain) {
    GLog.clear();
    TProbe a(nullptr, "a");
    TProbe b(nullptr, "b");
    auto* watched = TComponent::Create<TProbe>(&a, "watched");
    auto* watcher = TComponent::Create<TProbe>(&b, "watcher");
    watcher->FreeNotification(watched);
    b.FreeComponent(watcher);
    // Freeing the watched one now must not reach the freed watcher (ASan would catch it).
    a.FreeComponent(watched);
    EXPECT_EQ(GLog, (std::vector<std::string>{"free watcher", "free watched"}));
}
