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

/// The kinds whose value is fixed when records are read and kept with the saved data, in the order of their slots in
/// the constant database record. The others (record, page and group numbers, the page count) are known only while
/// printing.
inline constexpr SpecialVarType keptSpecialVarTypes[] = {
    SpecialVarType::printDate,        SpecialVarType::printTime,
    SpecialVarType::dataDate,         SpecialVarType::dataTime,
    SpecialVarType::modificationDate, SpecialVarType::modificationTime,
    SpecialVarType::reportTitle,      SpecialVarType::reportComments,
    SpecialVarType::recordSelection,  SpecialVarType::groupSelection,
    SpecialVarType::filename,         SpecialVarType::fileAuthor,
    SpecialVarType::fileCreationDate, SpecialVarType::horizontalPageNumber,
};

} // namespace zentyr
