/*
 * The tests cover three parts of the object support: creating and casting objects through their
 * class records, notifying dependents, and giving objects unique names in a NameRegistry. The
 * dependents' tests share a fixture whose watchers write their letters to one log, so the order of
 * calls can be read as a string. A watcher can also carry an action that changes the list, or
 * destroys the sender, in the middle of a notice.
 */
#include "support/objects/CSObjectWithDependencies.h"
#include "support/objects/CSUniqueName.h"
#include "support/objects/NameRegistry.h"

#include <functional>

#include <gtest/gtest.h>

namespace zentyr {
namespace {

// Declared without persistence, so it cannot be found by name, and its class record creates no
// object.
class TestShape : public CSObjectWithDependencies
{
    DECLARE_CLASS(TestShape, CSObjectWithDependencies)
};

class TestCircle : public TestShape
{
    DECLARE_PERSISTENT_CLASS(TestCircle, TestShape)
};

TEST(RuntimeClass, CreatesPersistentClassesByNameAndKnowsTheirKinds)
{
    EXPECT_EQ(RuntimeClass::find("TestShape"), nullptr);
    EXPECT_EQ(TestShape::classRecord.createObject(), nullptr);

    const RuntimeClass* record = RuntimeClass::find("TestCircle");
    ASSERT_EQ(record, &TestCircle::classRecord);
    std::unique_ptr<CSObject> circle = record->createObject();
    EXPECT_EQ(objectCast<TestShape>(circle.get()), circle.get());
    // Casting a unique_ptr hands the object over on success, while the raw pointer form above only
    // looks at it.
    EXPECT_NE(objectCast<TestCircle>(std::move(circle)), nullptr);

    auto shape = std::make_unique<TestShape>();
    EXPECT_EQ(objectCast<TestCircle>(std::move(shape)), nullptr);
    EXPECT_NE(shape, nullptr) << "A failed cast leaves the object with its owner.";
}

class Dependents : public testing::Test
{
protected:
    // Writes its letter for each notice, then runs its action if one is set.
    struct Watcher : CSObject
    {
        Watcher(char name, std::string& log) : name(name), log(log) {}

        void onDependencyChanged(CSObject&, Notice, NoticeData) override
        {
            log += name;
            // The action is taken out before it runs, so it happens once. Otherwise an action that
            // sends another notice would call itself without end.
            if (const auto once = std::exchange(action, nullptr))
                once();
        }

        char name;
        std::string& log;
        std::function<void()> action;
    };

    // Registers A, B and C in that order; D stays out until a test adds it.
    Dependents()
    {
        for (Watcher* watcher : {&a, &b, &c})
            sender->addDependent(*watcher);
    }

    std::string notify()
    {
        log.clear();
        sender->notifyDependents(Notice::senderDestroyed);
        return log;
    }

    std::string log;
    // The watchers hold a reference to the log declared before them, and the sender comes after
    // them, so it is destroyed while they still exist.
    Watcher a{'A', log}, b{'B', log}, c{'C', log}, d{'D', log};
    std::unique_ptr<TestShape> sender = std::make_unique<TestShape>();
};

TEST_F(Dependents, HearNewestFirstOnceForEachRegistration)
{
    // The registrations are now A, B, C, A, heard backwards as ACBA. One removal takes away the
    // older A and leaves ACB; removing D, which was not registered, changes nothing.
    sender->addDependent(a);
    EXPECT_EQ(notify(), "ACBA");
    sender->removeDependent(a);
    sender->removeDependent(d);
    EXPECT_EQ(notify(), "ACB");
    // A copy of the sender starts without dependents.
    EXPECT_TRUE(TestShape(*sender).dependents().empty());
}

TEST_F(Dependents, MayChangeTheListWhileTheyAreCalled)
{
    // In the first notice C removes A before its turn, and B removes itself and adds D, which is
    // not heard until the next notice. That leaves C and D, heard as DC.
    c.action = [&] { sender->removeDependent(a); };
    b.action = [&] {
        sender->removeDependent(b);
        sender->addDependent(d);
    };
    EXPECT_EQ(notify(), "CB");
    EXPECT_EQ(notify(), "DC");
}

TEST_F(Dependents, RemovalInANestedNoticeReachesTheOuterOne)
{
    // C is called and sends the inner notice, which calls C again and then B. B removes A, so the
    // inner notice ends there, and the outer one goes on to B and also finds A gone: CCBB.
    c.action = [&] { sender->notifyDependents(Notice::fieldRemoved); };
    b.action = [&] { sender->removeDependent(a); };
    EXPECT_EQ(notify(), "CCBB");
}

TEST_F(Dependents, MayDestroyTheSender)
{
    // A is still waiting when B destroys the sender, so the rest of the notice must be dropped
    // without touching the sender again.
    b.action = [&] { sender.reset(); };
    EXPECT_EQ(notify(), "CB");
}

// A name with the base "Text", whose registry and counter key are chosen by the test.
class TextName : public CSUniqueName
{
public:
    explicit TextName(NameRegistry* registry, std::uint16_t key = noCounter) : m_scope(registry), m_key(key) {}

private:
    NameRegistry* getRegistry() const override { return m_scope; }
    std::wstring getBaseName() const override { return L"Text"; }
    std::uint16_t getNameKey() const override { return m_key; }

    NameRegistry* m_scope;
    std::uint16_t m_key;
};

TEST(UniqueName, ReusesNumbersOnlyWithoutACounter)
{
    NameRegistry registry;
    TextName second(&registry);
    ASSERT_TRUE(second.setName(L"TEXT2"));

    // Each temporary gives its name back when it is destroyed, so without a counter number 1 is
    // free again. Counter 7 moves on from 1 instead, and skips 2 because TEXT2 is taken whatever
    // its case, which gives Text3. Without a registry the name stays empty.
    EXPECT_EQ(TextName(&registry).get(), L"Text1");
    EXPECT_EQ(TextName(&registry).get(), L"Text1");
    EXPECT_EQ(TextName(&registry, 7).get(), L"Text1");
    EXPECT_EQ(TextName(&registry, 7).get(), L"Text3");
    EXPECT_EQ(TextName(nullptr).get(), L"");
}

TEST(UniqueName, RenamesOnlyToValidFreeNames)
{
    NameRegistry registry;
    TextName name(&registry), other(&registry);
    EXPECT_FALSE(name.setName(L""));
    ASSERT_EQ(name.get(), L"Text1");
    ASSERT_EQ(other.get(), L"Text2");

    // Refused are an empty name, a leading digit, a space, a leading underscore, and the other
    // object's name in another case.
    for (const wchar_t* refused : {L"", L"1abc", L"a b", L"_a", L"text2"})
        EXPECT_FALSE(name.setName(refused)) << refused;
    // Its own name in another case is accepted, but the spelling stays as it was.
    EXPECT_TRUE(name.setName(L"text1"));
    EXPECT_EQ(name.get(), L"Text1");

    EXPECT_TRUE(name.setName(L"\u00C4_1"));
    // The lookup ignores case for letters outside ASCII too, and the old name is released by the
    // renaming.
    EXPECT_EQ(registry.lookup(L"\u00E4_1"), &name);
    EXPECT_EQ(registry.lookup(L"Text1"), nullptr);
}

TEST(UniqueName, ALoadedDuplicateNeverTakesTheFirstBearersEntry)
{
    NameRegistry registry;
    TextName first(&registry);
    first.get();
    {
        // An object without a registry takes a name unchecked, as when it is read from a file.
        // Registering it then fails, but it keeps the name, and its destruction at the end of this
        // block must leave the first object's entry alone.
        TextName loaded(nullptr);
        loaded.assignName(L"Text1");
        EXPECT_FALSE(loaded.registerName(&registry));
        EXPECT_EQ(loaded.get(), L"Text1");
    }
    EXPECT_EQ(registry.lookup(L"Text1"), &first);
}

} // namespace
} // namespace zentyr
