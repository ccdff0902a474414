// The Format Editor of the default format of one value type, which the Fields options page opens: the Common page,
// the page of the value type's format, the Border and Hyperlink pages, over the object format, border and field format
// that it is given, with no report and so no condition formulas. After OK `applyDefaults` writes what the user set
// into those three.
//
//     VDefaultFieldFormatSheet sheet(owner, ValueType::number, format, border, fieldFormat);
//     if (sheet.showSheet() == Status::ok && sheet.accepted()) sheet.applyDefaults();
#pragma once

#include "fields/ValueType.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>

namespace zentyr {
class FontManager;
class Printer;
class RDFieldFormat;
} // namespace zentyr

namespace zentyr::ui {

class VDefaultFieldFormatSheet final : public VObjectPropertySheet
{
public:
    VDefaultFieldFormatSheet(HWND parent, ValueType type, RDReportObjectFormat& format, RDAdornmentType& border,
                             RDFieldFormat& fieldFormat);
    ~VDefaultFieldFormatSheet() override;

    /// Shows the sheet; whether the user pressed OK.
    Status showSheet(bool& accepted);
    /// Copies the options that the pages set into the three defaults.
    void applyDefaults();

private:
    bool prepare() override;

    ValueType m_type;
    RDReportObjectFormat& m_format;
    RDAdornmentType& m_border;
    RDFieldFormat& m_fieldFormat;
    /// The machine's default printer and its fonts, which the sample's font comes from.
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<FontManager> m_fonts;
    std::unique_ptr<VFormatEditorPage> m_valuePage;
};

} // namespace zentyr::ui
