/*
 * Finds the implementation of a built-in function by its id. The first call gathers the rows of
 * all families into one array indexed by id, and later calls only read it.
 */
#include "formula/library/FunctionLibrary.h"

#include <array>

namespace zentyr {

const FunctionEntry* findLibraryFunction(FunctionId id)
{
    static const auto entriesById = [] {
        std::array<const FunctionEntry*, functionIdCount> entries{};
        for (const FunctionTable family :
             {numberFunctions(), arrayFunctions(), stringFunctions(), conversionFunctions(), dateConversionFunctions(),
              calendarFunctions(), reportFunctions(), annuityFunctions(), cashFlowFunctions(), depreciationFunctions(),
              couponFunctions(), discountFunctions(), bondFunctions(), userLibraryFunctions()}) {
            // Takes references, because the addresses of the rows are kept. Each id must be below
            // `functionIdCount`, and if two rows share an id, the later one wins.
            for (const FunctionEntry& entry : family)
                entries[static_cast<std::size_t>(entry.id)] = &entry;
        }
        return entries;
    }();
    const auto index = static_cast<std::size_t>(id);
    // Ids without a row give null too, as the array starts out filled with nulls.
    return index < entriesById.size() ? entriesById[index] : nullptr;
}

} // namespace zentyr
