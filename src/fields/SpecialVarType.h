// The facts about a report and its printing that a special field can show. Report files store the codes.
#pragma once

#include <cstdint>

namespace zentyr {

enum class SpecialVarType : std::int32_t {
    printDate = 0,
    printTime = 1,
    modificationDate = 2,
    modificationTime = 3,
    dataDate = 4,
    dataTime = 5,
    recordNumber = 6,
    pageNumber = 7,
    groupNumber = 8,
    totalPageCount = 9,
    reportTitle = 10,
    reportComments = 11,
    recordSelection = 12,
    groupSelection = 13,
    filename = 14,
    fileAuthor = 15,
    fileCreationDate = 16,
    pageNofM = 17,
    horizontalPageNumber = 18,
};

} // namespace zentyr
