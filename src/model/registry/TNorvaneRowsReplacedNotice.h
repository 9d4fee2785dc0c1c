#pragma once

// The registry's notice that a reload replaced row objects (see "The reload rule" in
// TNorvaneDataRegistry.h): a list of listeners, each held by a subscription that its holder keeps
// for as long as it holds rows. Dropping the subscription unsubscribes; a subscription may outlive
// the list (it then does nothing).
//
// Threads: main thread only, like the rows. Listeners run in the order they subscribed; a listener
// may drop its own or any other subscription, or subscribe another one (which runs from the next
// notice on).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace quillon {

class TNorvaneRowsReplacedNotice {
  struct TList {
    uint64_t NextId = 1;
    std::map<uint64_t, std::function<void()>> Listeners;
  };

 public:
  // Unsubscribes when it goes. Movable, not copyable.
  class TSubscription {
   public:
    TSubscription() = default;
    TSubscription(TSubscription&& Other) noexcept
        : list_(std::move(Other.list_)), id_(std::exchange(Other.id_, 0)) {}
    TSubscription& operator=(TSubscription&& Other) noexcept {
      if (this != &Other) {
        Reset();
        list_ = std::move(Other.list_);
        id_ = std::exchange(Other.id_, 0);
      }
      return *this;
    }
    TSubscription(const TSubscription&) = delete;
    TSubscription& operator=(const TSubscription&) = delete;
    ~TSubscription() { Reset(); }

    void Reset() {
      if (const auto list = list_.lock()) list->Listeners.erase(id_);
      list_.reset();
      id_ = 0;
    }
    bool IsActive() const { return id_ != 0 && !list_.expired(); }

   private:
    friend class TNorvaneRowsReplacedNotice;
    TSubscription(std::weak_ptr<TList> List, uint64_t Id) : list_(std::move(List)), id_(Id) {}
    std::weak_ptr<TList> list_;
    uint64_t id_ = 0;
  };

  [[nodiscard]] TSubscription Subscribe(std::function<void()> Listener) {
    const uint64_t id = list_->NextId++;
    list_->Listeners.emplace(id, std::move(Listener));
    return TSubscription(list_, id);
  }

  // Runs every listener subscribed now and still subscribed when its turn comes; counts the notice.
  void Notify() {
    ++generation_;
    std::vector<uint64_t> ids;
    ids.reserve(list_->Listeners.size());
    for (const auto& [id, listener] : list_->Listeners) ids.push_back(id);
    const std::shared_ptr<TList> keep = list_;
    for (const uint64_t id : ids) {
      const auto it = keep->Listeners.find(id);
      if (it == keep->Listeners.end()) continue;
      // A copy: the listener may drop its own subscription while it runs.
      const std::function<void()> listener = it->second;
      if (listener) listener();
    }
  }

  // How many notices went out: a holder that remembered the number when it took its rows knows
  // they were replaced when it differs.
  uint64_t Generation() const { return generation_; }

 private:
  std::shared_ptr<TList> list_ = std::make_shared<TList>();
  uint64_t generation_ = 0;
};

using TNorvaneRowsReplacedSubscription = TNorvaneRowsReplacedNotice::TSubscription;

}  // namespace quillon
