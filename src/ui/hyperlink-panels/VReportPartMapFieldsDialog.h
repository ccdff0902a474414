// "Report Part Map Fields": pairs each field that a copied report-part data context names with a field of this report,
// when the context comes from another report. The names still to be paired stand in the left tree, the report's
// fields not used yet in the right one, the pairs in the list below; OK applies only once every name is paired.
//
//     VReportPartMapFieldsDialog dialog(contextNames, reportNames, owner);
//     if (dialog.doModal() == IDOK) context = dialog.applyMapping(context);
#pragma once

#include "ui/dialogs/CSResizeDialog.h"
#include "ui/window/ImageListHandle.h"

#include <string>
#include <vector>

namespace zentyr::ui {

class VReportPartMapFieldsDialog final : public CSResizeDialog
{
public:
    VReportPartMapFieldsDialog(std::vector<std::wstring> contextNames, std::vector<std::wstring> reportNames,
                               HWND parent);

    /// The text with "{context name}" replaced by "{report name}" for every pair, in the order of the pairs.
    std::wstring applyMapping(std::wstring text) const;

    const std::vector<std::wstring>& mappedContextNames() const { return m_mappedContext; }
    const std::vector<std::wstring>& mappedReportNames() const { return m_mappedReport; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool fillTrees();
    void fillList();
    void map();
    void unmap();
    void updateCommands();
    void sizeColumns(int less);

    std::vector<std::wstring> m_contextNames;
    std::vector<std::wstring> m_reportNames;
    std::vector<std::wstring> m_mappedContext;
    std::vector<std::wstring> m_mappedReport;
    ImageListHandle m_images;
};

} // namespace zentyr::ui
