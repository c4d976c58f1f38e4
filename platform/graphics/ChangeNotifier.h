// TChangeNotifier: a change event that any number of listeners can join and leave safely.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// Listeners hold a TSubscription; dropping it (or the notifier going first) ends the link, so no
// call ever reaches a listener that has left or a notifier that is gone. Listeners may join or
// leave while a notification runs: one that leaves is not called afterwards, one that joins is
// called from the next notification on. Copying a notifier copies no listeners (a copied bitmap
// starts without subscribers).
class TChangeNotifier {
public:
    using THandler = std::function<void()>;

    class TSubscription {
    public:
        TSubscription() = default;
        TSubscription(TSubscription&&) noexcept = default;
        TSubscription& operator=(TSubscription&& other) noexcept;
        TSubscription(const TSubscription&) = delete;
        TSubscription& operator=(const TSubscription&) = delete;
        ~TSubscription() { Reset(); }

        // Leaves the notifier now; harmless when already detached.
        void Reset();
        bool Active() const;

    private:
        friend class TChangeNotifier;
        struct TState;
        TSubscription(std::weak_ptr<TState> state, std::uint64_t id) : FState(std::move(state)), FId(id) {}
        std::weak_ptr<TState> FState;
        std::uint64_t FId = 0;
    };

    TChangeNotifier();
    TChangeNotifier(const TChangeNotifier&);
    TChangeNotifier& operator=(const TChangeNotifier&);
    ~TChangeNotifier();

    [[nodiscard]] TSubscription Subscribe(THandler handler);
    void Notify() const;
    int ListenerCount() const;

private:
    std::shared_ptr<TSubscription::TState> FState;
};

struct TChangeNotifier::TSubscription::TState {
    std::map<std::uint64_t, std::shared_ptr<THandler>> Listeners;
    std::uint64_t NextId = 1;
};
