// The "Fields" page of the program's Options sheet: the default formats that new field objects get, one set a value
// type (the field format, the common object format and the border), each edited in the Format Editor of that type's
// defaults. The page works on copies: the sheet fills them (`loadDefaults`) before it shows and writes them back
// (`saveDefaults`) after OK, so that Cancel on the sheet leaves every default as it was.
//
//     VFieldsOptionsPage page;
//     page.loadDefaults();
//     ... the sheet runs, OK ...
//     page.saveDefaults();
#pragma once

#include "fields/ValueType.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <array>

namespace zentyr::ui {

class VFieldsOptionsPage final : public CSPropertyPage
{
public:
    VFieldsOptionsPage();

    void loadDefaults();
    void saveDefaults() const;

    /// The working copies of a value type that the page offers, or null.
    RDFieldFormat* fieldFormat(ValueType type);
    RDReportObjectFormat* commonFormat(ValueType type);
    RDAdornmentType* borderFormat(ValueType type);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static constexpr std::size_t typeCount = 7;

    void editDefaults(ValueType type);

    std::array<RDFieldFormat, typeCount> m_fieldFormats;
    std::array<RDReportObjectFormat, typeCount> m_commonFormats;
    std::array<RDAdornmentType, typeCount> m_borderFormats;
};

} // namespace zentyr::ui
