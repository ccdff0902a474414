// The members of the report's designer interface that format the selected objects and sections, and the font lists
// of the toolbar.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

#include <functional>
#include <memory>
#include <vector>

namespace zentyr {

class DesignerFormatMembers final : public DesignerMembers
{
public:
    using DesignerMembers::DesignerMembers;

    HRESULT formatReportObjects(VARIANT objects, UINT window);
    HRESULT changeMultipleObjectFont(VARIANT objects, IDispatch* font);
    HRESULT changeMultipleObjectAlignment(VARIANT objects, const ZTAlignment& alignment);
    HRESULT changeMultipleObjectFontName(VARIANT objects, BSTR faceName);
    HRESULT changeMultipleObjectFontSize(VARIANT objects, short points);
    HRESULT changeMultipleObjectFontStyle(VARIANT objects, const ZTChangeFontStyle& style, VARIANT_BOOL on);
    HRESULT formatSections(ISection* section);
    HRESULT SetCssClass(UINT window);
    HRESULT EnumFontFamilies(VARIANT* faces);
    HRESULT EnumFontSizes(BSTR face, VARIANT* sizes);

private:
    using FontListCommandMaker = std::function<std::unique_ptr<CSCommand>(std::vector<RDReportObject*> objects)>;
    /// Runs the toolbar's font command, made for the selection that the list holds.
    HRESULT runFontListCommand(const VARIANT& list, const FontListCommandMaker& make);
};

} // namespace zentyr
