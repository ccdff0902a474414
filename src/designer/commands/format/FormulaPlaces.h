// The places of report objects' formatting formulas among the report's formulas, which saved references count. An
// object that is made again from a copy, or given its formats again, gets new formulas at the end of the list; these
// bring them back to the places of the formulas that they stand for.
//
//     const std::vector<std::uint16_t> places = formattingFormulaPlaces(object, fields);
//     ... // the object goes, and an equal one comes back
//     FormulaPlaceRestore restore;
//     restore.add(newObject, places, fields);
//     restore.apply(fields);
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDFieldManager;
class RDFormatOptionsBase;
class RDReportDefinition;
class RDReportObject;

/// The places of the object's formatting formulas, in the order in which the object names them.
std::vector<std::uint16_t> formattingFormulaPlaces(const RDReportObject& object, RDFieldManager& fields);
/// The places of one format's formulas, in the order of their evaluation; a field format's kind after kind.
std::vector<std::uint16_t> formattingFormulaPlaces(const RDFormatOptionsBase& format, RDFieldManager& fields);

class FormulaPlaceRestore
{
public:
    /// Pairs the object's formatting formulas, in the order in which it names them, with the places.
    void add(const RDReportObject& object, const std::vector<std::uint16_t>& places, RDFieldManager& fields);
    /// The same for one format's formulas, in the order of their evaluation.
    void add(const RDFormatOptionsBase& format, const std::vector<std::uint16_t>& places, RDFieldManager& fields);
    /// Moves every formula added, the lowest place first, so that each finds those before it at their places.
    void apply(RDFieldManager& fields);

private:
    void add(const std::vector<RDFieldDefinition*>& formulas, const std::vector<std::uint16_t>& places,
             RDFieldManager& fields);

    std::vector<std::pair<std::uint16_t, RDFieldDefinition*>> m_moves;
};

/// The places of the formatting formulas of every area, section and object of a report, in the report's order. A
/// command whose parts each give back the formulas of what they made again, one after the other, puts them all back
/// at once at the places that they had before the first part went: the parts' own places count formulas that a later
/// part had not yet given back.
class ReportFormulaPlaces
{
public:
    void keep(const RDReportDefinition& report);
    /// Once the report stands again as it did when kept; the places stay for the next time.
    void restore(const RDReportDefinition& report);

private:
    template <typename Visit>
    static void forEachFormat(const RDReportDefinition& report, Visit visit);

    std::vector<std::vector<std::uint16_t>> m_places;
};

} // namespace zentyr
