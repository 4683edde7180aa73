// Handlers owned by components: they die with their owner and one owner keeps one handler.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "sdk/Event.h"

namespace sdk {
namespace {

class Listener : public engine::Component {
  public:
    explicit Listener(Event<int>& e) : event(&e) {}
    Event<int>* event;
    int calls = 0;

  protected:
    // Subscribing in the enable hook, which runs again after every disable.
    void OnEnable() override {
        event->Subscribe(*this, [this](int) { ++calls; });
    }
};

TEST(SdkEvent, OwnedHandlersDieWithTheirOwnerAndResubscribingReplaces) {
    engine::Engine engine;
    Event<int> event;
    auto* object = engine.scene().CreateObject("adapter");
    auto* listener = object->AddComponent<Listener>(event);
    listener->SetEnabled(false);
    listener->SetEnabled(true);  // a second enable: still one handler
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(event.HandlerCount(), 1u);
    event.Fire(1);
    EXPECT_EQ(listener->calls, 1);

    int freeCalls = 0;
    int id = event.Subscribe([&](int value) { freeCalls += value; });
    engine.scene().DestroyImmediate(object);
    EXPECT_EQ(event.HandlerCount(), 1u);
    event.Fire(5);  // must not reach the destroyed listener
    EXPECT_EQ(freeCalls, 5);
    event.Unsubscribe(id);
    event.Fire(5);
    EXPECT_EQ(freeCalls, 5);
}

TEST(SdkEvent, HandlersRemovedDuringAFireAreNotCalledAndNewOnesWaitForTheNextFire) {
    Event<> event;
    std::vector<std::string> calls;
    int second = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    event.Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

}  // namespace
}  // namespace sdk
