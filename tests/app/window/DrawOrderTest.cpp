/*
 * Checks that sortBackToFront orders items by falling distance and is stable.
 */
#include "app/window/DrawOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {

namespace {

TEST(DrawOrder, seeThroughItemsGoFarthestFirstAndTiesKeepTheirOrder) {
    struct Item {
        std::string name;
        float distance;
    };
    // Both 4.0 entries must come out as "mid a", "mid b"; an unstable sort could swap them.
    std::vector<Item> items = {{"near", 1.0f}, {"far", 9.0f}, {"mid a", 4.0f}, {"mid b", 4.0f}, {"farther", 9.5f}};
    app::sortBackToFront(items);
    std::vector<std::string> order;
    for (const Item& item : items) order.push_back(item.name);
    EXPECT_EQ(order, (std::vector<std::string>{"farther", "far", "mid a", "mid b", "near"}));
}

} // namespace
} // namespace veradell::test
