/*
 * Fills a catalogue from libraries that share one table of entries, each seeing as much of it as
 * its function count allows, then looks functions up by name and by number. Unsound and null
 * libraries must be refused, and lookups must ignore case.
 */
#include "companions/ufmanager/LibraryCatalogue.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

UFResult __stdcall doNothing(FLLibraryCallBlock*)
{
    return UFResult::ok;
}

constexpr UFFunctionInfo takesTwo{.parameterCount = 2};
constexpr UFFunctionInfo takesTooMany{.parameterCount = ufMaxParameters + 1};

TEST(LibraryCatalogue, NumbersTheFunctionsOfSoundLibrariesInOneRun)
{
    const UFFunctionEntry entries[] = {{L"Number Array  First  (a, b)", &takesTwo, doNothing, nullptr},
                                       {L"Second(a, b)", &takesTwo, doNothing, nullptr},
                                       {L"Number Unsound (a)", &takesTooMany, doNothing, nullptr}};
    const UFLibrary first{.functionCount = 1, .functions = entries};
    // The count of 3 takes in the entry with one parameter too many.
    const UFLibrary unsound{.functionCount = 3, .functions = entries};
    const UFLibrary second{.functionCount = 2, .functions = entries};

    LibraryCatalogue catalogue;
    EXPECT_TRUE(catalogue.add(L"ufla", &first));
    EXPECT_FALSE(catalogue.add(L"uflb", &unsound));
    EXPECT_FALSE(catalogue.add(L"uflc", nullptr));
    EXPECT_TRUE(catalogue.add(L"ufld", &second));

    EXPECT_EQ(catalogue.findFunction(L"FIRST"), 0);
    // The first library holds number 0 and the last 1 and 2, so the refused one between them used
    // up no numbers.
    EXPECT_EQ(catalogue.findFunction(L"second"), 2);
    EXPECT_FALSE(catalogue.findFunction(L"Unsound"));
    EXPECT_EQ(catalogue.function(2)->library, catalogue.findLibrary(L"UFLD"));
    EXPECT_EQ(catalogue.function(3), nullptr);
    EXPECT_EQ(functionText(entries[0]), L"First  (a, b)");
    EXPECT_EQ(functionTemplate(entries[1]), L"Second (, )");
}

} // namespace
} // namespace zentyr
