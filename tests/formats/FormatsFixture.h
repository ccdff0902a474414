// A report that is only its fields, a record for condition formulas to run on, and the defaults of a known locale.
#pragma once

#include "formats/GeneratedFormulaText.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "records/window/DSRecordWindow.h"
#include "tests/fields/FieldsFixture.h"

namespace zentyr::test {

constexpr LCID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LCID german = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

/// Each test starts in US English, and leaves no defaults behind.
class LocaleFixture : public testing::Test
{
protected:
    LocaleFixture() { loadDefaultFieldFormats(english); }
    ~LocaleFixture() override { freeDefaultFieldFormats(); }
};

class ConditionsFixture : public LocaleFixture
{
protected:
    RDFormulaFieldDefinition& addCondition(RDFormatOptionsBase& format, FormatPropertyId property, std::wstring text)
    {
        RDFormulaFieldDefinition& formula =
            createFormattingFormula(fields, std::move(text), getFormatPropertyTemplate(property), property);
        format.getConditions()->set(property, &formula);
        return formula;
    }

    std::size_t formulaCount() const { return fields.fields<RDFormulaFieldDefinition>().size(); }

    GuardPages guardPages;
    FieldsReport report;
    RDFieldManager& fields = *report.manager;
    /// A window over no data source: formats pass their record on to the condition formulas, and these read no field.
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(nullptr);
    DSRecordWindow* const record = window.get();
};

} // namespace zentyr::test
