// The Cross-Tab Expert: a sheet whose tabs show the rows/columns page, the Style page and the Customize Style page
// over a working description
// that its caller owns. The designer opens it to insert a cross-tab ("Insert Cross-Tab", from an empty description)
// and to change one ("Format Cross-Tab", from the cross-tab's description); OK gives the caller one command.
//
//     std::unique_ptr<VCrossTabSheet> sheet;
//     if (createCrossTabExpertSheet(sheet, owner, &report, &description, existing) && sheet->doModal() == IDOK) ...
#pragma once

#include "ui/dialogs/Dialog.h"

#include <memory>

namespace zentyr {
class RDReportDefinition;
class VCrossTabDescription;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

class VCrossTabGridFmtPage;
class VCrossTabLayoutPage;
class VCrossTabPage;
enum class GridStyle : std::int32_t;

class VCrossTabSheet final : public Dialog
{
public:
    explicit VCrossTabSheet(HWND parent);
    ~VCrossTabSheet() override;

    void setReportDefinition(RDReportDefinition* report);
    void setDescription(VCrossTabDescription* description);
    /// A new cross-tab shows the first predefined style on the Style tab; an existing one its own look.
    void setExisting(bool existing);

    int currentTab() const { return m_currentTab; }
    VCrossTabPage& rowsColumnsPage() const { return *m_page; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// False when the current page refused to be left.
    bool switchTo(int tab);
    bool leaveCurrent();
    HWND pageWindow(int tab) const;

    RDReportDefinition* m_report = nullptr;
    VCrossTabDescription* m_description = nullptr;
    RECT m_tabRect{};
    bool m_initialized = false;
    int m_currentTab = -1;
    std::unique_ptr<VCrossTabPage> m_page;
    std::unique_ptr<VCrossTabGridFmtPage> m_stylePage;
    std::unique_ptr<VCrossTabLayoutPage> m_layoutPage;
    GridStyle m_styleChoice;
    bool m_existing = true;
};

/// Creates the sheet over the parent and gives it the definition, the description and the existing flag.
bool createCrossTabExpertSheet(std::unique_ptr<VCrossTabSheet>& sheet, HWND parent, RDReportDefinition* report,
                               VCrossTabDescription* description, bool existing);

/// The runners of the designer's Insert Cross-Tab (at the request's section and place) and Format Cross-Tab (on the
/// request's cross-tab).
Status runInsertCrossTabExpert(DesignerDialogRequest& request);
Status runFormatCrossTabExpert(DesignerDialogRequest& request);

} // namespace zentyr::ui
