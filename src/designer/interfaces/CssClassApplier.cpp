/*
 * Walks the sections of the main report and stores a class name either on the sections themselves
 * or on the objects in them, as one scope number decides. Sections are matched by a code from 1 to
 * 7, worked out from their area kind and header flag; object scopes use the same codes shifted by
 * 9. Options and formats are copied, changed and set back whole.
 */
#include "designer/interfaces/CssClassApplier.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"

#include <array>

namespace zentyr {
namespace {

// These bounds have to match the codes in the table below, since scopes 1 to 7 are compared with
// them directly.
constexpr int firstSectionKind = 1;
constexpr int lastSectionKind = 7;

struct SectionKindCode
{
    AreaPairKind kind;
    bool isHeader;
    int code;
};

constexpr std::array sectionKindCodes = {
    SectionKindCode{AreaPairKind::report, true, 1},  SectionKindCode{AreaPairKind::page, true, 2},
    SectionKindCode{AreaPairKind::group, true, 3},   SectionKindCode{AreaPairKind::detail, true, 4},
    SectionKindCode{AreaPairKind::group, false, 5},  SectionKindCode{AreaPairKind::page, false, 6},
    SectionKindCode{AreaPairKind::report, false, 7},
};

int codeOf(const RDSection& section)
{
    return sectionKindCode(section.isHeader(), static_cast<int>(section.getAreaPairKind()));
}

/// Field objects take the class in scope 8 only when their field is a summary or a running total.
bool takesSummaryScope(const RDReportObject& object)
{
    if (!object.isField())
        return true;
    const RDFieldDefinition* field = object.getFieldDefinition();
    // A field object without a definition is left out as well.
    return field && (field->getFieldKind() == FieldKind::summary || field->getFieldKind() == FieldKind::runningTotal);
}

void giveSection(RDSection& section, std::wstring_view className)
{
    // Starting from a copy of the present options keeps all but the class as they were.
    RDSectionOptionsInstance options(section.getSectionOptions());
    options.cssClass = std::wstring(className);
    section.setSectionOptions(options);
}

void giveObject(RDReportObject& object, std::wstring_view className)
{
    RDReportObjectFormat format(object.getObjectFormat());
    format.cssClass = std::wstring(className);
    (void)object.setObjectFormat(format);
}

} // namespace

// Details match whatever isHeader says, as their row is the header one: (false, detail) gives 4,
// while (false, group) gives 5.
int sectionKindCode(bool isHeader, int areaPairKind)
{
    for (const SectionKindCode& row : sectionKindCodes)
        if (static_cast<int>(row.kind) == areaPairKind &&
            row.isHeader == (isHeader || row.kind == AreaPairKind::detail))
            return row.code;
    // No scope matches 0, so a section of unknown kind is reached only by scopes 0, 8 and 9.
    return 0;
}

void applyCssClass(RDReportDocument& document, int scope, std::wstring_view className)
{
    RDReportDefinition* report = document.getMainDocument().getReportDefinition();
    if (!report || scope < CssScope::allSections || scope > CssScope::lastScope)
        return;
    for (RDSection* section : report->sectionOrder()) {
        if (scope == CssScope::allSections || (scope >= firstSectionKind && scope <= lastSectionKind)) {
            if (scope == CssScope::allSections || codeOf(*section) == scope)
                giveSection(*section, className);
            // Section scopes stop here and leave the objects alone.
            continue;
        }
        // Scopes 8 and 9 take every section; scope 13 takes those with code 13 - 9 = 4, the
        // details.
        const bool sectionInScope =
            scope <= CssScope::allObjects || codeOf(*section) == scope - CssScope::objectsOfSectionKind;
        if (!sectionInScope)
            continue;
        for (const auto& object : section->objects())
            if (scope != CssScope::summaryAndOtherObjects || takesSummaryScope(*object))
                giveObject(*object, className);
    }
}

} // namespace zentyr
