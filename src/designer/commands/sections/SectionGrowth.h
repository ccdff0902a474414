// What an object command does to its section's height when the object would stick out below it: the section grows to
// the needed height, and shrinks back to the height it had on undo. The section is kept by its place in the report's
// order, as commands keep everything.
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class RDReportDefinition;
class RDSection;

class SectionGrowth
{
public:
    /// Null when the section is already high enough.
    static std::unique_ptr<SectionGrowth> makeIfNeeded(const RDReportDefinition& report, const RDSection& section,
                                                       Twips neededHeight);
    /// Always made: a move may make the section grow by itself, and shrink puts the height back all the same.
    static std::unique_ptr<SectionGrowth> keep(const RDReportDefinition& report, const RDSection& section,
                                               Twips neededHeight);

    /// Nothing when the section is high enough already.
    Status grow(RDReportDefinition& report) const;
    Status shrink(RDReportDefinition& report) const;

private:
    SectionGrowth(std::uint16_t sectionIndex, Twips oldHeight, Twips newHeight)
        : m_sectionIndex(sectionIndex), m_oldHeight(oldHeight), m_newHeight(newHeight)
    {}

    Status setHeight(RDReportDefinition& report, Twips height) const;

    std::uint16_t m_sectionIndex;
    Twips m_oldHeight;
    Twips m_newHeight;
};

} // namespace zentyr
