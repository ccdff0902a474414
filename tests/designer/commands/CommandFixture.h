// A report whose history runs the object commands, and the saved form by which a test judges them: the definition's
// records, which hold no save time, so that a report saved before a command and after its undo can be compared byte
// for byte.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "formats/GeneratedFormulaText.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace zentyr::test {

class CommandFixture : public testing::Test
{
protected:
    TestReport report;
    RDReportDocument& document = *report.document;
    RDSection& detail = report.detail();
    RDSection& pageHeader = report.section(AreaPairKind::page);
    RDSection& reportFooter = report.section(AreaPairKind::report, false);

    CommandHistory& history() { return document.history(); }

    std::vector<std::byte> saved() const
    {
        std::vector<std::byte> bytes = report.records();
        // A save hands the session of the report's database to the query engine, which the document's save finishes
        // afterwards: a report with a storage could not be saved again before.
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    RDTextObject& placeText(RDSection& section, std::wstring_view text, const TwipsRect& rect = TestReport::someRect)
    {
        return report.place(RDTextObject::createTextObject(section, text), section, rect);
    }

    RDFieldHeadingObject& placeHeading(RDSection& section, const RDReportObject& field, const TwipsRect& rect)
    {
        return report.place(RDFieldHeadingObject::createFieldHeading(field.getName(), section, L"Heading"), section,
                            rect);
    }

    /// Gives the object a visibility formula of its own, which comes last among the report's formulas.
    void giveVisibilityFormula(RDReportObject& object, std::wstring text)
    {
        constexpr auto visibility = FormatPropertyId::objectVisibility;
        object.setConditionFormula(&createFormattingFormula(report.fields(), std::move(text),
                                                            getFormatPropertyTemplate(visibility), visibility, &object,
                                                            object.getFieldDefinition()),
                                   visibility);
    }

    /// A formatting formula of the property, owned by nobody yet.
    RDFormulaFieldDefinition& formattingFormula(FormatPropertyId property, std::wstring text)
    {
        return createFormattingFormula(report.fields(), std::move(text), getFormatPropertyTemplate(property), property,
                                       nullptr, nullptr);
    }

    RDFieldObject& placeAmount(RDSection& section, const TwipsRect& rect = TestReport::someRect)
    {
        return report.placeField(section, report.column(L"Orders.Amount"), rect);
    }

    /// Where two saved forms part, with a little of each from there, for the message of a failed comparison.
    static std::string difference(const std::vector<std::byte>& actual, const std::vector<std::byte>& expected)
    {
        std::size_t at = 0;
        while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
            ++at;
        std::string text = "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
                           ", first difference at " + std::to_string(at) + ":";
        for (const auto* bytes : {&actual, &expected}) {
            text += "\n ";
            for (std::size_t index = at; index < std::min(bytes->size(), at + 24); ++index) {
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned>((*bytes)[index]));
                text += hex;
            }
        }
        return text;
    }

    /// A cross-tab of customers by date summing the amounts, laid out at the section's top left; the section grows to
    /// hold it.
    RDCrossTabObject& placeCrossTabIn(RDSection& section)
    {
        RDCrossTabObject& crossTab =
            report.place(std::make_unique<RDCrossTabObject>(section), section, {0, 0, 100, 100});
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        crossTab.recalcLayout();
        report.definition().setSectionHeight(section, crossTab.getOuterRect().bottom, false);
        document.setModified(false);
        return crossTab;
    }

    /// The same with a second summary, a count of the amounts, and laid out again for both: its summaries have labels.
    RDCrossTabObject& placeCrossTabOfTwoSummariesIn(RDSection& section)
    {
        RDCrossTabObject& crossTab = placeCrossTabIn(section);
        EXPECT_OK(crossTab.addSummarizedField(
            {.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::count}));
        crossTab.recalcLayout();
        return crossTab;
    }

    /// Makes each of the grid's rows taller than its objects would lay it out, as a move into another section or a
    /// grid's undo can leave them.
    void layOutOtherwise(RDCrossTabObject& crossTab)
    {
        TwipsRect rect = crossTab.getRect();
        for (std::size_t index = 0; index < crossTab.getRowCount(); ++index) {
            RDGridRow& row = *crossTab.getRow(index);
            row.setSize({row.getSize().width, row.getSize().height + 7});
            rect.bottom += 7;
        }
        crossTab.RDReportObject::setRect(rect);
        document.setModified(false);
    }

    static std::size_t objectCountInside(const RDGridObject& grid)
    {
        std::size_t count = 0;
        grid.forEachContainedObject([&](const RDReportObject&) { ++count; });
        return count;
    }

    /// Performs the command, undoes and redoes it, and checks the saved forms on the way: before, after, after undo,
    /// after redo. Gives the form after the command.
    std::vector<std::byte> performAndCheck(std::unique_ptr<CSCommand> command)
    {
        return makePerformAndCheck([&] { return std::move(command); });
    }

    /// The same for a command that changes the report as it is made: the form before is taken before `make`.
    std::vector<std::byte> makePerformAndCheck(const std::function<std::unique_ptr<CSCommand>()>& make)
    {
        const std::vector<std::byte> before = saved();
        EXPECT_OK(document.doCommand(make()));
        const std::vector<std::byte> after = saved();
        EXPECT_NE(before, after) << "the command changed nothing";
        EXPECT_OK(history().undo());
        EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
        EXPECT_OK(history().redo());
        EXPECT_TRUE(saved() == after) << "redo left a difference: " << difference(saved(), after);
        return after;
    }
};

} // namespace zentyr::test
