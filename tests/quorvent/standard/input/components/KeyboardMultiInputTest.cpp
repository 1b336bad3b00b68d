/*
 * Pins down how a group of key bindings orders and drops its members, and that the pool hands it
 * out again emptied.
 */
#include "quorvent/standard/input/components/KeyboardMultiInput.h"

#include "quorvent/standard/input/components/KeyboardInput.h"
#include "quorvent/tools/container/Pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using quorvent::standard::input::components::KeyboardInput;
using quorvent::standard::input::components::KeyboardMultiInput;

namespace {

// Reduces the list to raw addresses, so one comparison checks order, identity and repeats at once.
std::vector<const KeyboardInput*> listed(const KeyboardMultiInput& multi) {
    std::vector<const KeyboardInput*> inputs;
    for (const auto& input : multi.inputs()) {
        inputs.push_back(input.get());
    }
    return inputs;
}

} // namespace

TEST(KeyboardMultiInputTest, BindingsAreListedNewestFirstAndRemovedFromTheFront) {
    auto a = KeyboardInput::create(68);
    auto b = KeyboardInput::create(68);
    auto c = KeyboardInput::create(65);
    KeyboardMultiInput multi;
    // The same binding may be added twice and null is skipped: five calls leave four entries, a,
    // c, b, a.
    multi.addInput(a).addInput(b).addInput(c).addInput(a).addInput(nullptr);
    EXPECT_EQ(listed(multi), (std::vector<const KeyboardInput*>{a.get(), c.get(), b.get(), a.get()}));

    // The newest binding of the key first.
    EXPECT_EQ(multi.removeKey(68), a);
    EXPECT_EQ(multi.removeKey(68), b);
    EXPECT_EQ(multi.removeKey(68), a);
    EXPECT_EQ(multi.removeKey(68), nullptr);
    EXPECT_EQ(listed(multi), (std::vector<const KeyboardInput*>{c.get()}));

    multi.addInput(a).addInput(a);
    // One call takes out one occurrence, so a, a, c becomes a, c; b is no longer listed and
    // changes nothing.
    multi.removeInput(a.get()).removeInput(b.get());
    EXPECT_EQ(listed(multi), (std::vector<const KeyboardInput*>{a.get(), c.get()}));
    EXPECT_EQ(&multi.init(), &multi);
}

TEST(KeyboardMultiInputTest, ThePoolGetsItBackEmpty) {
    auto multi = quorvent::tools::container::Pool::get<KeyboardMultiInput>();
    multi->addInput(KeyboardInput::create(68));
    quorvent::tools::container::Pool::release(multi);
    EXPECT_TRUE(multi->inputs().empty());
    // Getting the same object back shows that the release returned it to the pool.
    EXPECT_EQ(quorvent::tools::container::Pool::get<KeyboardMultiInput>(), multi);
}
