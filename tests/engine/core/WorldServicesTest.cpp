/*
 * Checks how a world keeps its services and systems, and when registered resets run. Destruction
 * is observed through a list of names that destructors write to, so the order of the entries is
 * the order in which the objects ended. The resets write to a global list instead, because they
 * are registered before any test starts.
 */
#include "support/TestWorld.h"

#include "engine/core/ResetOnNewWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Defined above the two resets, so it is constructed before them and destroyed after them.
std::vector<std::string> g_resets;
const ResetOnNewWorld kFirstReset([] { g_resets.push_back("first"); });
const ResetOnNewWorld kSecondReset([] { g_resets.push_back("second"); });

// Writes its name to a shared list when it is destroyed.
class Farewell {
public:
    Farewell(std::vector<std::string>& ends, std::string name) : m_ends(ends), m_name(std::move(name)) {}
    ~Farewell() { m_ends.push_back(m_name); }

private:
    std::vector<std::string>& m_ends;
    std::string m_name;
};

// Adds nothing but a type of its own, which shows that a lookup for it does not return a plain
// Farewell.
class OtherService : public Farewell {
public:
    using Farewell::Farewell;
};

class FarewellSystem : public System {
public:
    explicit FarewellSystem(std::vector<std::string>& ends) : m_farewell(ends, "system") {}

private:
    Farewell m_farewell;
};

// The worlds here are the core's alone: nothing wired, no services, no systems.
TEST(WorldServices, areFoundByTheirTypeAndOneOfATypeIsAllowed) {
    std::vector<std::string> ends; // outlives the world, which ends the service
    World world(TestWorld::defaultSettings());
    EXPECT_EQ(world.findService<Farewell>(), nullptr);
    EXPECT_THROW(world.service<Farewell>(), MissingReference);

    Farewell& added = world.addService(std::make_unique<Farewell>(ends, "first"));
    EXPECT_EQ(&world.service<Farewell>(), &added);
    EXPECT_EQ(world.findService<OtherService>(), nullptr);

    EXPECT_THROW(world.addService(std::make_unique<Farewell>(ends, "second")), std::logic_error);
    EXPECT_EQ(&world.service<Farewell>(), &added);
    EXPECT_EQ(ends, std::vector<std::string>{"second"}); // the refused one, not the kept one
}

TEST(WorldServices, outliveTheSystemsAndEndNewestFirst) {
    std::vector<std::string> ends;
    {
        World world(TestWorld::defaultSettings());
        world.addService(std::make_unique<Farewell>(ends, "older service"));
        // Added between the two services, so its ending first cannot come from the order of adding
        // alone.
        world.addSystem(std::make_unique<FarewellSystem>(ends));
        world.addService(std::make_unique<OtherService>(ends, "newer service"));
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"system", "newer service", "older service"}));
}

TEST(ResetOnNewWorld, runsEveryRegisteredResetOncePerWorldInOrder) {
    // Tests that ran earlier in this process may have made worlds, and their entries must not
    // count here.
    g_resets.clear();
    { World first(TestWorld::defaultSettings()); }
    EXPECT_EQ(g_resets, (std::vector<std::string>{"first", "second"}));
    TestWorld second;
    EXPECT_EQ(g_resets, (std::vector<std::string>{"first", "second", "first", "second"}));
}

} // namespace
} // namespace veradell::test
