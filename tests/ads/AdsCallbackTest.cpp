// The list of steps that wait for an advert: order, combining, and steps bound to an
// object that has gone.
#include <gtest/gtest.h>

#include "ads/AdsCallback.h"
#include "host/core/Core.h"
#include "support/EngineFixture.h"

namespace {

class Counter : public host::Component {
public:
    int calls = 0;
    void Hit() { ++calls; }
};

class AdsCallbackTest : public testing_support::EngineTest {};

TEST_F(AdsCallbackTest, RunsInOrderAndDropsStepsOfGoneObjects) {
    host::GameObject* go = host::GameObject::Create("Door");
    Counter* door = go->AddComponent<Counter>();
    std::vector<int> order;
    AdsCallback list{[&] { order.push_back(1); }};
    // One step is bound to a component and one to its game object, so destroying go has to silence
    // both.
    list += AdsCallback{{door, &Counter::Hit}, {go, [&] { order.push_back(2); }}};
    list.push_back([&] { order.push_back(3); });
    list += std::vector<std::function<void()>>{[&] { order.push_back(4); }, nullptr};
    // One from the constructor, two bound, one pushed and two from the vector make six.
    EXPECT_EQ(list.size(), 6u) << "an empty step is kept but never run";
    list.Run();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(door->calls, 1);

    host::Object::Destroy(go);
    Step();
    // The first run left the list filled, so 1, 3 and 4 come again. The door pointer must not be
    // read from here on.
    order.clear();
    list.Run();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4})) << "the door's steps are dropped";
}

}  // namespace
