// A main report with one subreport document, and a subreport object in its details that shows it.
#pragma once

#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {

// The base class is built first, so the main report and its detail section exist before the
// subreport is added. The member sub has to stay declared ahead of subreport, which is initialised
// from it.
class SubreportFixture : public ObjectFixture
{
protected:
    // Both reports share one field database, so a column name means the same column on either side
    // of a link.
    SubreportFixture()
    {
        sub.getReportDefinition()->setFieldDatabase(&report.database);
        EXPECT_OK(sub.getReportDefinition()->initialise());
        EXPECT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Order lines");
    }

    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    /// Exists once the subreport is initialised.
    RDFieldManager& subFields() const { return *subreport.getFieldManager(); }

    // The object knows its document only by the subdocument number. It gets an empty link list
    // here, so tests can call getLinks() at once.
    RDSubreportObject& placeSubreport()
    {
        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        auto object = std::make_unique<RDSubreportObject>(&detail, font, RGB(0, 0, 0), sub.getSubdocumentNumber());
        RDSubreportObject& placed = report.place(std::move(object), detail);
        placed.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
        return placed;
    }

    // The name must be a column the subreport has, as the result is a reference.
    RDDatabaseFieldDefinition& subColumn(std::wstring_view name) const
    {
        RDDatabaseFieldDefinition* field = nullptr;
        EXPECT_OK(subFields().findDatabaseField(name, field));
        return *field;
    }

    // A parameter made for a link goes when its link is removed as invalid. Pass false for one
    // that exists in its own right.
    RDPromptingVarFieldDefinition& addParameter(std::wstring_view name, ValueType type, bool madeForLink = true)
    {
        RDPromptingVarFieldDefinition* parameter = nullptr;
        EXPECT_OK(subFields().addPromptingVarField(
            name, {.valueType = type, .madeForLink = static_cast<std::uint16_t>(madeForLink)}, parameter));
        return *parameter;
    }

    void setSubreportSelection(std::wstring text, FormulaSyntax syntax = FormulaSyntax::zentyrScript)
    {
        subreport.setFormulaText(*subreport.getRecordSelection(), std::move(text), syntax);
    }
    std::wstring subreportSelection() const { return subreport.getRecordSelection()->getText(); }
};

} // namespace zentyr::test
