// The listeners live in a state shared by the notifier and its subscriptions, keyed by an id; a
// subscription holds the state weakly and erases its id when it goes. A notification walks a snapshot
// of the ids and skips those gone meanwhile, so a listener may join or leave (itself or another), or
// end the notifier's owner, while it runs.
#include "platform/graphics/ChangeNotifier.h"

#include <vector>

TChangeNotifier::TSubscription& TChangeNotifier::TSubscription::operator=(TSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        FState = std::move(other.FState);
        FId = other.FId;
        other.FState.reset();
    }
    return *this;
}

void TChangeNotifier::TSubscription::Reset() {
    if (auto state = FState.lock()) state->Listeners.erase(FId);
    FState.reset();
}

bool TChangeNotifier::TSubscription::Active() const {
    auto state = FState.lock();
    return state && state->Listeners.count(FId) != 0;
}

TChangeNotifier::TChangeNotifier() : FState(std::make_shared<TSubscription::TState>()) {}

TChangeNotifier::TChangeNotifier(const TChangeNotifier&) : TChangeNotifier() {}

// It copies nothing, so assigning a notifier to itself is as harmless as any other assignment.
// NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
TChangeNotifier& TChangeNotifier::operator=(const TChangeNotifier&) {
    // Listeners stay with the object they subscribed to.
    return *this;
}

TChangeNotifier::~TChangeNotifier() = default;

TChangeNotifier::TSubscription TChangeNotifier::Subscribe(THandler handler) {
    const std::uint64_t id = FState->NextId++;
    FState->Listeners.emplace(id, std::make_shared<THandler>(std::move(handler)));
    return TSubscription(FState, id);
}

void TChangeNotifier::Notify() const {
    if (FState->Listeners.empty()) return;
    // A listener may subscribe, unsubscribe or even destroy the notifier's owner while we run:
    // keep the state alive, walk a snapshot of the ids and skip those that have left.
    const std::shared_ptr<TSubscription::TState> state = FState;
    std::vector<std::uint64_t> ids;
    ids.reserve(state->Listeners.size());
    for (const auto& entry : state->Listeners) {
        ids.push_back(entry.first);
    }
    for (std::uint64_t id : ids) {
        auto it = state->Listeners.find(id);
        if (it == state->Listeners.end()) continue;
        const std::shared_ptr<THandler> handler = it->second;
        if (*handler) (*handler)();
    }
}

int TChangeNotifier::ListenerCount() const {
    return static_cast<int>(FState->Listeners.size());
}
