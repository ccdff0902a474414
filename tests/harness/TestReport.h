// A new report in a document of its own, for tests, with short ways to fill it. Its columns are FakeDatabase's.
//
//     TestReport report;
//     report.addGroup(report.column(L"Orders.Customer"));
//     report.placeField(report.detail(), report.addFormula(L"Tax", L"{Orders.Amount} * 0.2"));
//     const auto reopened = report.roundTrip();
#pragma once

#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/FakeDatabase.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <stdexcept>

namespace zentyr::test {

// Fills a document through its definition and listens to it as a private observer. Steps whose
// Status goes to `require` throw on failure, so the references handed out by the helpers are not
// made from a failed lookup.
class TestReport : private DocumentObserver
{
public:
    // Left, top, right and bottom: 1560 - 120 = 1440 twips, one inch wide, and 220 twips, 11
    // points, high. Objects placed in one section without a rectangle of their own lie on top of
    // each other.
    static constexpr TwipsRect someRect{120, 0, 1560, 220};

    /// With `isNew` false the definition is empty, for `read`.
    explicit TestReport(bool isNew = true)
    {
        document->startOver();
        definition().setFieldDatabase(&database);
        if (isNew)
            require(definition().initialise());
        // Listening starts only after the set-up, so `hints` has nothing of initialise in it. If
        // initialise fails, the constructor throws before this line and no observer stays behind,
        // which matters because the destructor would not run.
        document->addObserver(*this);
        document->setModified(false);
    }
    // The definition is given the address of `database` and the document a reference to this
    // object, so a report has to stay where it was made.
    TestReport(const TestReport&) = delete;
    TestReport& operator=(const TestReport&) = delete;
    // Another reference may keep the document alive for longer than this object, and it would then
    // notify an observer that is gone.
    virtual ~TestReport() { document->removeObserver(*this); }

    // Declared before `document` so that it is destroyed after it: the definition has been given
    // this object's address.
    FakeDatabase database;
    RefPtr<RDReportDocument> document = RDReportDocument::create();
    /// What the views have been told, apart from the first and last uses of fields.
    std::vector<ViewHint> hints;

    // Asked of the document on each call rather than kept. The const covers only this object's own
    // members, which is why const helpers can still change the report.
    RDReportDefinition& definition() const { return *document->getReportDefinition(); }
    RDReportDefinition* operator->() const { return &definition(); }
    RDFieldManager& fields() const { return *definition().getFieldManager(); }

    // The section must exist, since the pointer is dereferenced as it comes. `groupNumber` matters
    // for the group kinds only and is otherwise left at 0.
    RDSection& section(AreaPairKind kind, bool header = true, std::size_t groupNumber = 0) const
    {
        return *definition().getSection(kind, 0, groupNumber, header);
    }
    RDSection& detail() const { return section(AreaPairKind::detail); }

    /// "RH PH D RF PF"
    std::wstring sectionNames() const
    {
        std::wstring names;
        for (const RDSection* each : definition().sectionOrder())
            names += (names.empty() ? L"" : L" ") + each->getShortName();
        return names;
    }

    // Fields come without a use.

    RDDatabaseFieldDefinition& column(std::wstring_view qualifiedName) const
    {
        RDDatabaseFieldDefinition* field = nullptr;
        require(fields().findDatabaseField(qualifiedName, field));
        return *field;
    }

    RDFormulaFieldDefinition& addFormula(std::wstring_view name, std::wstring text,
                                         FormulaSyntax syntax = FormulaSyntax::zentyrScript) const
    {
        RDFormulaFieldDefinition& formula = fields().addFormulaField(name);
        definition().setFormulaText(formula, std::move(text), syntax);
        return formula;
    }

    /// Without a pair, the grand total.
    RDSummaryFieldDefinition& addSum(RDFieldDefinition& field, RDAreaPair* pair = nullptr) const
    {
        RDSummaryFieldDefinition* sum = nullptr;
        // Only the pair and the field are named here; the rest of the request keeps its default
        // values.
        require(fields().getSummaryField({.areaPair = pair ? pair : definition().getReportAreaPair(), .field = &field},
                                         sum));
        return *sum;
    }

    /// As the innermost.
    RDGroupAreaPair& addGroup(RDFieldDefinition& field) const
    {
        // The count is read before the insertion, so with two groups present the new one is made
        // with the number 2. The options are set afterwards, on the inserted pair.
        RDGroupAreaPair& group = definition().insertGroupAreaPair(
            std::make_unique<RDGroupAreaPair>(definition().getGroupCount(), definition()));
        group.setGroupOptions(RDGroupOptions(&field));
        return group;
    }

    template <class Object>
    Object& place(std::unique_ptr<Object> object, RDSection& section, const TwipsRect& rect = someRect) const
    {
        // Ownership passes to the definition. The cast back to Object relies on insertObject
        // returning the very object it was given.
        return static_cast<Object&>(definition().insertObject(std::move(object), section, rect));
    }

    RDFieldObject& placeField(RDSection& section, RDFieldDefinition& field, const TwipsRect& rect = someRect) const
    {
        const FieldObjectStyle style{getNewObjectDefaultFont(*definition().getFontManager(), NewObjectFontKind::field)};
        return place(std::make_unique<RDFieldObject>(&section, field, style), section, rect);
    }

    RDLineObject& placeLine(RDSection& section, TwipsPoint start = {0, 100}, TwipsPoint end = {2000, 100}) const
    {
        // Both ends name the same section, so the line does not cross into another. The rectangle
        // is made of the two points: the defaults give {0, 100, 2000, 100}, which has no height.
        const DrawingLayout layout{.section = &section, .start = start, .endSection = &section, .end = end};
        return place(std::make_unique<RDLineObject>(layout), section, {start.x, start.y, end.x, end.y});
    }

    // The definition's records

    std::vector<std::byte> records() const
    {
        const auto write = [&](CSRecordStream& stream) { return definition().writeRecords(stream); };
        // A failed write is recorded as a test failure inside storedRecords, which still returns
        // the bytes written up to then.
        return storedRecords(write, contentsRecordOptions, document.get());
    }

    Status read(std::span<const std::byte> bytes)
    {
        // The order matters: the formula interface is made once the fields have been read, and the
        // structure change is ended last. The first failure returns at once and leaves the later
        // steps undone.
        const auto load = [&](CSRecordStream& stream) { return definition().readRecords(stream); };
        RETURN_IF_ERROR(loadRecords(bytes, load, document.get()));
        RETURN_IF_ERROR(document->createFormulaInterface());
        return definition().endStructureChange(true);
    }

    /// Another report, read from this one's records.
    std::unique_ptr<TestReport> roundTrip() const
    {
        auto copy = std::make_unique<TestReport>(false);
        // The columns are handed over before the read, so that those a test has changed are in
        // place when the records are loaded.
        copy->database.columns = database.columns;
        require(copy->read(records()));
        return copy;
    }

private:
    /// Ends the test, which could only crash from here on.
    static void require(Status status)
    {
        // A fatal gtest assertion would only return from this function, and the caller would go on
        // to use a null pointer; an exception leaves the caller too.
        if (failed(status))
            throw std::runtime_error("Building the report failed with " + std::to_string(static_cast<int>(status)));
    }

    bool onDocumentChanged(ViewHint hint, CSChangeData*) override
    {
        // Hints pile up in the order they arrive, repeats included, and nothing here empties the
        // list, so a test that looks at a single change clears `hints` first.
        if (hint != ViewHint::fieldFirstUsed && hint != ViewHint::fieldLastUsed)
            hints.push_back(hint);
        return false;
    }
    /// It hears no Format event.
    FormatSectionAnswer answerForFormatSection(const RDSection&) const override { return FormatSectionAnswer::nothing; }
};

} // namespace zentyr::test
