// Every test of the automation layer gives back each object of the server that it was handed. One left alive keeps
// the module loaded, and a later test that unloads the server, such as the type library sweep, then fails for a fault
// that is not its own, and only when the tests run in an order that puts it there. This check fails the test that
// leaves it.

#include "framework/ModuleLock.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

class ObjectsLeftCheck final : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { m_heldBefore = ModuleLock::count(); }

    void OnTestEnd(const testing::TestInfo&) override
    {
        const long left = ModuleLock::count() - m_heldBefore;
        EXPECT_EQ(left, 0) << "objects or locks of the server that the test left alive";
    }

    long m_heldBefore = 0;
};

/// Adds the check once the result printer is there: listeners hear of a test's end in the reverse of their order, so
/// the printer then reports the check's failure with the test.
class CheckInstaller final : public testing::Environment
{
    void SetUp() override
    {
        static const bool installed = [] {
            testing::UnitTest::GetInstance()->listeners().Append(new ObjectsLeftCheck);
            return true;
        }();
        static_cast<void>(installed);
    }
};

[[maybe_unused]] const testing::Environment* const installer = testing::AddGlobalTestEnvironment(new CheckInstaller);

} // namespace
} // namespace zentyr
