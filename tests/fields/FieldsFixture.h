// A field manager with just enough of a report around it: a database, a formula interface, and a record of the hints.
#pragma once

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "tests/harness/FakeDatabase.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/StatusChecks.h"

#include <gmock/gmock.h>

namespace zentyr::test {

// Plays both sides that a field manager talks to: the host it belongs to and the interface its
// formulas resolve names through. A name in a formula text therefore goes to findFieldByName and
// straight back to the same manager. Of the host callbacks only the hints are recorded; the rest
// answer with null, empty or ok.
class FieldsReport : public FieldHost, public FLFormulaInterface
{
public:
    // Mutable because getFieldDatabase is const and still hands out a pointer through which the
    // database can change.
    mutable FakeDatabase database;
    bool isChanging = false;
    std::vector<FieldHint> hints;
    // Stays below the database and the hints: members are destroyed in reverse order, so both
    // outlive the manager that reaches them through this host.
    std::unique_ptr<RDFieldManager> manager = std::make_unique<RDFieldManager>(this);

    // Looks in the table Orders only. The name must be one the manager can find there, since the
    // result is dereferenced even after a failed expectation.
    RDDatabaseFieldDefinition& column(std::wstring_view name)
    {
        RDDatabaseFieldDefinition* field = nullptr;
        EXPECT_OK(manager->getDatabaseField(name, L"Orders", field));
        return *field;
    }

    RDFormulaFieldDefinition& formula(std::wstring_view name, std::wstring text, const FormulaRole& role = {})
    {
        RDFormulaFieldDefinition& field = manager->addFormulaField(name, role);
        field.setText(std::move(text), FormulaSyntax::zentyrScript);
        return field;
    }

    RDCustomFunctionFieldDefinition& function(std::wstring_view name, std::wstring text)
    {
        RDCustomFunctionFieldDefinition& field = manager->addCustomFunction(name);
        field.setText(std::move(text), FormulaSyntax::zentyrScript);
        return field;
    }

    Status findFieldByName(std::wstring_view name, RDFieldDefinition*& field) override
    {
        return manager->findFieldByName(name, field);
    }

    RDReportDefinition* asReportDefinition() override { return nullptr; }
    ObjectDocument* getDocument() const override { return nullptr; }
    FieldDatabase* getFieldDatabase() const override { return &database; }
    FLFormulaInterface* getFormulaInterface() const override { return m_formulaInterface; }
    RDFormulaFieldDefinition* getSpecialFormula(FormulaKind) const override { return nullptr; }
    // Tests set isChanging to put the manager's formulas in the state where compiling is put off.
    bool isInStructureChange() const override { return isChanging; }
    StringComparison getStringComparison() const override { return {}; }
    void getPrintDateAndTime(DayNumber&, SecondOfDay&) const override {}
    bool hasOlapGrids() const override { return false; }
    std::vector<SummaryScope> getSummaryScopes() const override { return {}; }
    SummaryScope getSummaryScopeOf(const RDSection&) const override { return {}; }
    void onFieldHint(FieldHint hint, RDFieldDefinition*) override { hints.push_back(hint); }
    void onFieldRenamed(std::wstring_view, std::wstring_view, FieldKind) override {}
    void onColumnRenamed(const ColumnRename&) override {}
    void removeFieldFromObjects(RDFieldDefinition&) override {}
    bool hasDeferredObjects() const override { return false; }
    Status refreshDeferredObjects() override { return Status::ok; }

private:
    // A const method sees this as pointer to const, so getFormulaInterface returns this stored
    // non-const pointer instead.
    FLFormulaInterface* m_formulaInterface = this;
};

/// Keeps a field as a report object does, and notes what it hears.
class Listener final : public CSObject
{
public:
    // The reference is first tied to this listener and then set, so notices of the watched field
    // arrive in onDependencyChanged. With the default count the listener also counts as a use of
    // the field, which matters to tests that check uses.
    explicit Listener(RDFieldDefinition& watched, FieldCount count = FieldCount::use) : field(this, count)
    {
        field.set(&watched);
    }

    // The notice is stored before the reaction runs, so a reaction already finds it in the list.
    void onDependencyChanged(CSObject&, Notice notice, NoticeData) override
    {
        notices.push_back(notice);
        if (reaction)
            reaction();
    }

    std::vector<Notice> notices;
    std::function<void()> reaction;
    // Declared last, so it is built after the list and the reaction and released before them; a
    // notice sent in between still finds both alive.
    FieldRef<> field;
};

class FieldsFixture : public testing::Test
{
protected:
    GuardPages guardPages;
    FieldsReport report;
    // Bound to the report's manager, so it has to follow the report.
    RDFieldManager& manager = *report.manager;
};

} // namespace zentyr::test
