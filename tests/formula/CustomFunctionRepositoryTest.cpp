// Custom functions shared through a repository file: two reports, each with its own client, store, list, fetch,
// refresh and delete them; the stored text is judged against its layout written out by hand.

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formula/text/CustomFunctionText.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "framework/Bstr.h"
#include "support/com/ComErrors.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/streams/StreamMessages.h"
#include "support/system/Profile.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <cstdio>
#include <random>

namespace zentyr::test {
namespace {

// Drives the repository client through getRepositorySession over a file in a temporary folder, and
// checks the text layout by itself without any session. The fixture writes the file's path to the
// user profile before each test and releases the session after it, so the profile entry is what
// leads a client to the file. A function travels from one report through addCustomFunction into
// the repository, which writes the link back into the function's info. A client made for a second
// report then lists, fetches and refreshes it by name. Some tests go round the client and work on
// the session directly, to see or to plant what is stored.
constexpr FormulaSyntax basic = FormulaSyntax::dedudOvovoz;

/// A stored function as the repository keeps it, written out from the layout.
const std::wstring tripleText = L"ZCF1"
                                L"s3:Ann"                           // author
                                L"s0:"                              // summary
                                L"s6:Triple"                        // name
                                L"s28:function (numberVar x) x * 3" // text
                                L"s1:1"                             // syntax: ZentyrScript
                                L"{s8:Categorys4:Mults16:ExposedInExpertss4:trues10:ReturnTypes6:number}"
                                L"{s12:ArgumentListb1:{s21:ArgumentDefaultValuest0:s19:ArgumentDescriptions0:"
                                L"s12:ArgumentNames1:xs12:ArgumentTypes6:number}"
                                L"s9:Dependeest0:s8:HelpTexts0:}";

// GoogleTest makes a new fixture object, and with it a new m_folder, for each test, so the tests
// do not depend on their order. The helpers are static because they need nothing from the folder.
class CustomFunctionRepositoryTest : public testing::Test
{
protected:
    // Runs before the test body makes its first client. A fatal failure in SetUp makes the
    // framework skip the body, so no test goes on with whatever file the profile named before.
    void SetUp() override
    {
        ASSERT_TRUE(
            writeUserProfileString(repositorySection, repositoryFileEntry, m_folder.file(L"shared.repository")));
    }
    // Called before the fixture's members are destroyed, so the session is let go while m_folder
    // still exists. A new test that opens a session needs no clean-up of its own.
    void TearDown() override { releaseRepositorySession(); }

    // Adds the function to the report's fields and gives it its text. Nothing is compiled here, so
    // a mistake in the text only shows up in the test that uses it.
    static RDCustomFunctionFieldDefinition& function(TestReport& report, std::wstring_view name, std::wstring text,
                                                     FormulaSyntax syntax = FormulaSyntax::zentyrScript)
    {
        RDCustomFunctionFieldDefinition& field = report.fields().addCustomFunction(name);
        field.setText(std::move(text), syntax);
        return field;
    }

    // Lets a test list through a temporary client, which starts without anything an earlier client
    // has read. The named parameter is an lvalue inside the body, so the call goes to the overload
    // below and does not recurse.
    static std::vector<std::wstring> listed(RDCustomFunctionRepository&& client, const std::wstring& key)
    {
        return listed(client, key);
    }
    // Gives each entry as category, colon and name, in the order in which the client returned
    // them. A function without a category therefore starts with the colon, as in ":Apple".
    static std::vector<std::wstring> listed(RDCustomFunctionRepository& client, const std::wstring& key)
    {
        std::vector<RepositoryFunctionEntry> entries;
        // An ASSERT cannot be used in a function that returns a value, so after a failed listing
        // the names are made from whatever the entries hold.
        EXPECT_OK(client.listRepositoryFunctions(key, entries));
        std::vector<std::wstring> names;
        for (const RepositoryFunctionEntry& entry : entries)
            names.push_back(entry.category + L':' + entry.name);
        return names;
    }

    /// The children of the top folder, through a session of the module's own.
    static std::vector<std::wstring> topFolderLabels()
    {
        ComPtr<IRepositorySession> session;
        EXPECT_EQ(getRepositorySession(session.put()), S_OK);
        Bstr top;
        EXPECT_EQ(session->GetTopFolderId(top.put()), S_OK);
        ComPtr<IRepositoryItems> items;
        EXPECT_EQ(session->ListChildren(top.get(), nullptr, items.put()), S_OK);
        // Stays 0 if get_Count fails, and then the loop does not run.
        LONG count = 0;
        EXPECT_EQ(items->get_Count(&count), S_OK);
        std::vector<std::wstring> labels;
        for (LONG index = 0; index < count; ++index) {
            // Both holders are declared inside the loop, so each put() receives into an empty one.
            ComPtr<IRepositoryItem> item;
            Bstr name;
            EXPECT_EQ(items->get_Item(index, item.put()), S_OK);
            EXPECT_EQ(item->get_Name(name.put()), S_OK);
            labels.push_back(name.str());
        }
        return labels;
    }

    TempFolder m_folder;
};

// Needs no fixture, as the conversion works on plain values. It checks the exact text, the way
// back, a list of malformed texts and then random damage.
TEST(CustomFunctionText, IsTheLayoutAndRefusesWhatIsNot)
{
    // The argument's keys are given as name, type, description and default values, while the
    // expected text has them in alphabetical order, so the order of insertion must not reach the
    // text. The summary is left out and has to come out as "s0:".
    RepositoryCustomFunction function{
        .author = L"Ann",
        .properties = {{{L"Category", L"Mult"}, {L"ExposedInExperts", L"true"}, {L"ReturnType", L"number"}}},
        .extendedProperties = {{{L"ArgumentList",
                                 RepositoryBag::Bags{{{{L"ArgumentName", L"x"},
                                                       {L"ArgumentType", L"number"},
                                                       {L"ArgumentDescription", L""},
                                                       {L"ArgumentDefaultValues", RepositoryBag::Texts{}}}}}},
                                {L"Dependees", RepositoryBag::Texts{}},
                                {L"HelpText", L""}}},
        .name = L"Triple",
        .text = L"function (numberVar x) x * 3",
        .syntax = RepositorySyntax::zentyrScript,
    };
    EXPECT_EQ(customFunctionToText(function), tripleText);
    RepositoryCustomFunction read;
    ASSERT_TRUE(customFunctionFromText(tripleText, read));
    // Writing the result again compares every stored part at once, including the nested bags,
    // without naming each of them.
    EXPECT_EQ(customFunctionToText(read), tripleText);
    EXPECT_EQ(read.text, function.text);

    // The third text lacks the closing brace of the last bag and the fourth has one too many, so a
    // reader has to consume exactly the whole text. The huge counts must be refused without being
    // taken as sizes to allocate.
    const std::wstring refused[] = {
        L"",
        L"ZCF2" + tripleText.substr(4),
        tripleText.substr(0, tripleText.size() - 1),
        tripleText + L"}",
        L"ZCF1s3:Anns0:s6:Triples1:xs1:3{}{}",                 // no such syntax
        L"ZCF1s3:Anns0:s6:Triples1:xs1:1{s1:bs1:xs1:as1:y}{}", // keys out of order
        L"ZCF1s3:Anns0:s6:Triples1:xs1:1{s1:at99999:}{}",      // more texts than the text could hold
        L"ZCF1s999999999999:",
        L"ZCF1s3:Anns0:s6:Triples1:xs1:1{s1:ab1:{s1:ab1:{s1:ab1:{s1:ab1:{s1:ab1:{s1:ab1:{s1:ab1:{s1:ab1:{s1:ab1:{}}}}}}"
        L"}}}}"
        L"}{}",
    };
    for (const std::wstring& text : refused)
        EXPECT_FALSE(customFunctionFromText(text, read)) << std::string(text.begin(), text.end());

    // Damage anywhere is refused or read as some function, never more.
    const unsigned seed = printedSeed(L"ZENTYR_CUSTOM_FUNCTION_SEED", "custom function text");
    // The numbers of mt19937 are fixed by the standard for a given seed, and the remainder is used
    // instead of a library distribution, whose results may differ between implementations. The
    // same seed thus gives the same damage everywhere.
    std::mt19937 random(seed);
    for (int round = 0; round < 2000; ++round) {
        std::wstring damaged = tripleText;
        for (int change = 0; change < 3; ++change) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
            // Overwrites with a character from '0' (48) up to 'z' (48 + 74 = 122), which takes in
            // digits, letters and the colon.
            case 0: damaged[at] = static_cast<wchar_t>(L'0' + random() % 75); break;
            // Removes one to four characters. Near the end erase stops at the last character, so
            // the count need not be limited here.
            case 1: damaged.erase(at, 1 + random() % 4); break;
            // Inserts one of the seven characters, which are the layout's own tags, braces and
            // colon with a digit, so that counts and nesting get disturbed.
            default: damaged.insert(at, 1, L"stb{}:9"[random() % 7]); break;
            }
            // The next change takes a remainder by the size, which must not be zero.
            if (damaged.empty())
                damaged = L"Z";
        }
        RepositoryCustomFunction any;
        // Whatever was accepted must be written in a form that can be read again. The damaged text
        // itself need not come back, since the damage may have hit a name or the function's text
        // and still be well formed.
        if (customFunctionFromText(damaged, any))
            EXPECT_EQ(customFunctionFromText(customFunctionToText(any), read), true) << "seed " << seed;
    }
}

// Follows one function through storing, listing, fetching and refreshing. The steps build on each
// other: the version numbers and the results of the refreshes depend on the stores before them.
TEST_F(CustomFunctionRepositoryTest, AFunctionStoredByOneReportIsFetchedAndRefreshedByAnother)
{
    TestReport first;
    function(first, L"One", L"function () 1");
    // Calls One, which is why One is added first and why it must turn up later as the only
    // dependee.
    RDCustomFunctionFieldDefinition& within =
        function(first, L"Within", L"Function Within(r As Number)\nWithin = r + One\nEnd Function", basic);
    within.setInfo({.category = L"Dates", .author = L"Ann", .helpText = L"Help"});
    RDCustomFunctionRepository storing(first->getDatabaseDefinition());
    const std::wstring key = storing.getDefaultRepositoryKey();
    EXPECT_EQ(key, L"/Repository");
    // Success also changes the function that was passed in: it receives the repository id and
    // version 1, and counts as unmodified.
    ASSERT_OK(storing.addCustomFunction(key, within));
    EXPECT_TRUE(within.getInfo().isLinkedToRepository());
    EXPECT_EQ(within.getInfo().repositoryVersion, 1);
    EXPECT_FALSE(within.getInfo().isModified);
    EXPECT_EQ(storing.locationText(within.getInfo().repositoryId),
              L"/Repository/Default folder for custom functions/Within");
    EXPECT_EQ(RDCustomFunctionRepository::describeLocation(within.getInfo().repositoryId),
              storing.locationText(within.getInfo().repositoryId));
    // Has no category and is stored after Within, yet it is listed first below, so the list does
    // not follow the order of storing.
    ASSERT_OK(storing.addCustomFunction(key, function(first, L"Apple", L"function () 2")));
    // Two functions were stored and there is still one folder, so the second store must reuse the
    // first one's.
    EXPECT_EQ(topFolderLabels(), std::vector<std::wstring>{L"Default folder for custom functions"});

    // The other report's client finds the folder by its label, and lists by category and name.
    TestReport second;
    RDCustomFunctionRepository fetching(second->getDatabaseDefinition());
    EXPECT_EQ(listed(fetching, key), (std::vector<std::wstring>{L":Apple", L"Dates:Within"}));
    std::vector<std::wstring> dependees;
    // The capitals check that names are looked up without regard to case. The answer has the
    // spelling that was stored.
    ASSERT_OK(fetching.collectDependees(key, L"WITHIN", dependees));
    EXPECT_EQ(dependees, std::vector<std::wstring>{L"One"});
    std::unique_ptr<RDCustomFunctionFieldDefinition> shown;
    ASSERT_OK(fetching.readRepositoryFunction(second.fields(), key, L"within", shown, true));
    ASSERT_TRUE(shown);
    EXPECT_EQ(second.fields().findCustomFunction(L"Within"), nullptr) << "shown, not joined";
    // With false the function joins the second report's fields and nothing is handed out, so the
    // pointer that still held the shown function has to come back empty.
    ASSERT_OK(fetching.readRepositoryFunction(second.fields(), key, L"within", shown, false));
    EXPECT_FALSE(shown);
    // This pointer is used again after the refresh below, so a refresh has to rewrite the
    // definition in place and must not replace it.
    RDCustomFunctionFieldDefinition* fetched = second.fields().findCustomFunction(L"Within");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->getText(), within.getText());
    EXPECT_EQ(fetched->getSyntax(), basic);
    EXPECT_EQ(fetched->getInfo().category, L"Dates");
    EXPECT_EQ(fetched->getInfo().author, L"Ann");
    EXPECT_EQ(fetched->getInfo().repositoryId, within.getInfo().repositoryId);
    EXPECT_EQ(fetched->getInfo().repositoryVersion, 0);
    EXPECT_FALSE(fetched->getInfo().isModified);

    // Nothing changed: the fetched function stays as it is. The storing report's own version differs from the
    // fetched description's 0, so its first refresh counts as a change.
    bool changed = true;
    // The flag starts as true so that the false checked next must have been written by the call.
    ASSERT_OK(RDCustomFunctionRepository::refreshLinkedCustomFunctions(second.fields(), changed));
    EXPECT_FALSE(changed);
    ASSERT_OK(RDCustomFunctionRepository::refreshLinkedCustomFunctions(first.fields(), changed));
    EXPECT_TRUE(changed);

    // A change stored by the first is what the second's refresh brings.
    first->setCustomFunctionText(within, L"Function Within(r As Number)\nWithin = r * 2\nEnd Function", basic);
    // The function is linked already, so storing it makes version 2 of the same object.
    ASSERT_OK(storing.addCustomFunction(key, within));
    EXPECT_EQ(within.getInfo().repositoryVersion, 2);
    // Cleared first, so that the modified mark seen afterwards can only come from the refresh.
    second.document->setModified(false);
    ASSERT_OK(second.fields().refreshRepositoryCustomFunctions());
    EXPECT_EQ(fetched->getText(), within.getText());
    EXPECT_TRUE(second.document->isModified());
    // The last refresh took over the new text, so a further one finds nothing to do.
    ASSERT_OK(RDCustomFunctionRepository::refreshLinkedCustomFunctions(second.fields(), changed));
    EXPECT_FALSE(changed);
}

// Two reports store Half and HALF under one key. The second store must land on the first one's
// object, and a deletion must be seen both by the client that made it and by a new one.
TEST_F(CustomFunctionRepositoryTest, NamesThatDifferInCaseShareAnObjectAndDeletingKeepsTheCatalogueInStep)
{
    TestReport report;
    RDCustomFunctionRepository client(report->getDatabaseDefinition());
    const std::wstring key = client.getDefaultRepositoryKey();
    RDCustomFunctionFieldDefinition& first = function(report, L"Half", L"function (numberVar x) x / 2");
    ASSERT_OK(client.addCustomFunction(key, first));
    TestReport other;
    RDCustomFunctionFieldDefinition& second = function(other, L"HALF", L"function (numberVar x) x * 0.5");
    ASSERT_OK(client.addCustomFunction(key, second));
    EXPECT_EQ(second.getInfo().repositoryId, first.getInfo().repositoryId);
    EXPECT_EQ(second.getInfo().repositoryVersion, 2);
    // A new client has no list from before the second store. It shows one entry, spelled as it was
    // stored last.
    RDCustomFunctionRepository fresh(report->getDatabaseDefinition());
    EXPECT_EQ(listed(fresh, key), std::vector<std::wstring>{L":HALF"});

    // Deleting a name that is not there gives badVersion, and the listing after it shows that the
    // stored function was left alone.
    EXPECT_EQ(client.deleteCustomFunction(key, L"Quarter"), StreamError::badVersion);
    EXPECT_EQ(listed(RDCustomFunctionRepository(), key).size(), 1u);
    ASSERT_OK(client.deleteCustomFunction(key, L"half"));
    EXPECT_TRUE(listed(client, key).empty());
    EXPECT_TRUE(listed(RDCustomFunctionRepository(), key).empty());
    // Once deleted, the name is answered like one that never existed.
    EXPECT_EQ(client.deleteCustomFunction(key, L"half"), StreamError::badVersion);
}

// A names B, and B names C and A. The functions are written straight into the folder through the
// session, so the client has to find them by their labels and read the dependees from their text.
TEST_F(CustomFunctionRepositoryTest, DependeesAreFollowedOnceEachThroughACycle)
{
    // Three functions written as the layout says, that name each other in a cycle.
    ComPtr<IRepositorySession> session;
    ASSERT_EQ(getRepositorySession(session.put()), S_OK);
    RDCustomFunctionRepository client;
    const std::wstring key = client.getDefaultRepositoryKey();
    // Checked before the pointer is used in the next line. The id is copied there as a string, so
    // it does not depend on how long the client keeps the folder.
    ASSERT_TRUE(client.getCustomFunctionFolder(key));
    const std::wstring folder = client.getCustomFunctionFolder(key)->customFunctionFolderId;
    // The length in front of the name is written as 1, so only names of one character give a valid
    // text. A failed ASSERT leaves just the lambda, and the test goes on after it.
    const auto add = [&](std::wstring_view name, std::wstring_view dependees) {
        const std::wstring text = L"ZCF1s0:s0:s1:" + std::wstring(name) + L"s6:x := 1s1:1" +
                                  L"{s8:Categorys0:s16:ExposedInExpertss5:falses10:ReturnTypes0:}" +
                                  L"{s12:ArgumentListb0:s9:Dependees" + std::wstring(dependees) + L"s8:HelpTexts0:}";
        ComPtr<IRepositoryObject> object;
        ASSERT_EQ(session->CreateObject(object.put()), S_OK);
        ASSERT_EQ(object->put_Content(Bstr(text).get()), S_OK);
        Bstr id;
        ASSERT_EQ(session->AddObject(Bstr(folder).get(), Bstr(RepositoryCustomFunction::kind).get(), Bstr(name).get(),
                                     object.get(), id.put()),
                  S_OK);
    };
    add(L"A", L"t1:s1:B");
    add(L"B", L"t2:s1:Cs1:A");
    add(L"C", L"t0:");
    std::vector<std::wstring> names;
    // B comes from A's own list, then C and A from B's. A is in the result although the search
    // began there, because B names it; B is not entered again.
    ASSERT_OK(client.collectDependees(key, L"A", names));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"B", L"C", L"A"}));
    std::vector<std::wstring> direct;
    // Only B's stored list, in its stored order, without going on to what A names.
    ASSERT_OK(client.getDirectDependees(key, L"B", direct));
    EXPECT_EQ(direct, (std::vector<std::wstring>{L"C", L"A"}));
}

// Covers each entry point of the client when there is no repository. Calls that need a session
// give notImplemented, while getRepositories and refreshing report accessDenied.
TEST_F(CustomFunctionRepositoryTest, WithoutASessionNothingIsReachedAndRefreshingFindsNoRepository)
{
    // Replaces the path that SetUp wrote. This has to come before the first use of a client in
    // this test.
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
    TestReport report;
    RDCustomFunctionFieldDefinition& half = function(report, L"Half", L"function (numberVar x) x / 2");
    RDCustomFunctionRepository client(report->getDatabaseDefinition());
    EXPECT_FALSE(client.isRepositoryAvailable());
    EXPECT_EQ(client.getRepositories(), nullptr);
    // Read directly after getRepositories, before a later call can set another current error.
    EXPECT_EQ(getCurrentErrorCode(), ForeignError::accessDenied);
    std::vector<std::wstring> keys;
    EXPECT_OK(client.listRepositoryKeys(keys)) << "the map stays, empty";
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(client.addCustomFunction(L"", half), Status::notImplemented);
    EXPECT_EQ(client.deleteCustomFunction(L"", L"Half"), Status::notImplemented);
    std::vector<std::unique_ptr<RDRepositoryCustomFunctionItem>> items;
    EXPECT_EQ(client.listCustomFunctions(L"", items), Status::notImplemented);
    std::unique_ptr<RDCustomFunctionFieldDefinition> fetched;
    EXPECT_EQ(client.readRepositoryFunction(report.fields(), L"", L"Half", fetched, true), Status::notImplemented);
    // The failed store above must not have written a link into the function.
    EXPECT_FALSE(half.getInfo().isLinkedToRepository());

    // The link is made by hand, so that the refresh has a function to look up and must reach for
    // the repository.
    RDCustomFunctionInfo linked = half.getInfo();
    linked.repositoryId = L"{1}";
    half.setInfo(linked);
    bool changed = true;
    EXPECT_EQ(RDCustomFunctionRepository::refreshLinkedCustomFunctions(report.fields(), changed),
              ForeignError::accessDenied);
    // The flag was true before the call, so a refresh that fails must also clear it.
    EXPECT_FALSE(changed);
    EXPECT_EQ(report.fields().refreshRepositoryCustomFunctions(), ForeignError::accessDenied);
}

} // namespace
} // namespace zentyr::test
