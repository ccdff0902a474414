// The designer's open and save dialog: the system's explorer-style file dialog with a child template that adds a
// places bar of large buttons on the left (History, Desktop, My Documents, Favorites, Web Folders), two buttons on the
// dialog's toolbar that show a side pane with the selected report's properties or its preview, and an optional check
// box under the file-type list. The dialog widens itself to make room for the places bar.
//
//     CSFileDialog open(true, L"rpt", L"", OFN_HIDEREADONLY, L"Reports (*.rpt)|*.rpt||", owner, placesWithoutWeb);
//     open.m_checkBoxCaption = L"&Refresh the data";
//     open.m_showCheckBox = true;
//     if (open.doModal() == IDOK) use(open.getPathName(), open.m_checkBoxChecked);
//
// The system makes and runs the dialog; this object is bound to the window of the child template (the system's
// hook dialog) and, through `CSFileDialogFrame`, to the frame that holds the system's controls.
#pragma once

#include "framework/Handles.h"
#include "ui/controls/filedialog/CSFileDialogFrame.h"
#include "ui/controls/filedialog/CSFilePreviewPane.h"
#include "ui/controls/filedialog/CSNetworkPlacesView.h"
#include "ui/dialogs/CommonDialogWindow.h"
#include "ui/window/ImageListHandle.h"

#include <commdlg.h>

#include <string>
#include <vector>

namespace zentyr::ui {

/// The places that the bar may offer, as bits.
namespace FilePlace {
constexpr unsigned history = 1, desktop = 2, documents = 4, favorites = 8, webFolders = 16;
constexpr unsigned withoutWebFolders = 15, all = 31;
} // namespace FilePlace

/// The system dialog's controls that this one arranges.
namespace FileDialogControl {
constexpr int fileTypes = 1136;
constexpr int lookIn = 1137;
constexpr int fileList = 1121;
constexpr int fileName = 1152;
constexpr int fileNameCombo = 1148;
} // namespace FileDialogControl

class CSFileDialog : public CommonDialogWindow
{
public:
    /// The filter is a list of description and patterns, each ending in "|" ("Reports (*.rpt)|*.rpt||").
    CSFileDialog(bool open, std::wstring defaultExtension, std::wstring fileName, DWORD flags, std::wstring filter,
                 HWND parent, unsigned places);
    ~CSFileDialog() override;

    /// IDOK, IDCANCEL, or -1 when the system could not show its dialog.
    INT_PTR doModal();
    std::wstring getPathName() const;
    /// Every file chosen, each with its folder: several with OFN_ALLOWMULTISELECT, else the one.
    std::vector<std::wstring> getPathNames() const;
    /// The system's description of the dialog, for what the constructor does not set (the first folder).
    OPENFILENAMEW& structure() { return m_structure; }

    // The check box under the file-type list: set before doModal, read after.
    bool m_showCheckBox = false;
    bool m_checkBoxChecked = false;
    std::wstring m_checkBoxCaption;

    // What the frame's toolbar, OK and check box ask; each answers whether it took the command over.
    virtual void onListView();
    virtual void onDetailsView();
    virtual void onPropertiesPane();
    virtual void onPreviewPane();
    /// The system makes the folder.
    virtual bool onNewFolder() { return false; }
    virtual bool onUpOneLevel();
    virtual bool onOk();
    virtual void onCheckBox();
    /// Opens a folder of the network view by its name; false when it has none of that name.
    virtual bool openNetworkFolder(const std::wstring& name);
    bool isNetworkMode() const { return m_networkMode; }
    CSNetworkPlacesView* networkView() const { return m_network.get(); }

    HWND frameWindow() const { return m_frame.handle(); }
    /// The field of the file name: an edit box, or in some forms of the system's dialog a combo box.
    HWND fileNameField() const;
    HWND placesBar() const { return m_placesBar; }
    const CSFilePreviewPane& sidePane() const { return m_pane; }
    bool isPaneShown() const { return m_paneShown; }
    /// The id of the place button shown pressed, 0 for none.
    int pressedPlace() const { return m_pressedPlace; }
    /// The ids of the place buttons, in the bar's order.
    std::vector<int> placeButtons() const;
    /// Goes to the place of a button of the bar.
    void goToPlace(int button);
    /// The commands and notices of the places bar, which the frame passes on; true when taken.
    bool placesBarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual void onInitDone();
    virtual void onFolderChange();
    virtual void onFileNameChange();
    virtual void onTypeChange(const OPENFILENAMEW& structure);
    /// After going to a place: the toolbar and the file types work again, and the network view shows in network
    /// mode alone.
    virtual void afterNavigate();

private:
    struct PlaceButton
    {
        int command;
        int folder; ///< the shell's special folder
        std::wstring path;
    };

    HWND frameItem(int id) const { return GetDlgItem(m_frame.handle(), id); }
    HWND dialogToolbar() const;
    void setUpPlacesBar();
    void buildPlaces();
    void makeFirstLayout();
    void addPaneButtons();
    void widenForPlacesBar();
    void growToHoldBarAndToolbar();
    void layoutPane();
    void pressPlaceOfFolder();
    void pressPlace(int button);
    void placeCheckBox();
    void growDialog(int heightChange, int below);
    void showPane(PreviewPaneMode mode);
    std::wstring currentFolder() const;
    std::wstring currentFile() const;
    int scaled(int pixels) const;
    void startNetworkMode();
    void endNetworkMode();
    bool onNetworkOk();
    void clickOk() const;
    void warn(StringId message, const std::wstring& name) const;

    bool m_open;
    std::wstring m_defaultExtension;
    std::wstring m_filter;
    std::vector<wchar_t> m_fileBuffer;
    // Packed in the system's headers on 32 bits: aligned here, so that it does not start in the padding at the end of
    // the base class, where its handles could not be read as they lie.
    alignas(void*) OPENFILENAMEW m_structure{};
    unsigned m_places;
    CSFileDialogFrame m_frame{*this};
    CSFilePreviewPane m_pane;
    bool m_layoutDone = false;
    bool m_paneShown = false;
    bool m_checkBoxPlaced = false;
    bool m_checkBoxShownBefore = false;
    int m_checkBoxHeight = 0;
    SIZE m_listSize{}; ///< the file list without the pane
    HWND m_placesBar = nullptr;
    HWND m_checkBox = nullptr;
    ImageListHandle m_placeImages;
    std::vector<PlaceButton> m_placeButtons;
    int m_pressedPlace = 0;
    bool m_networkMode = false;
    std::wstring m_typedName;
    std::unique_ptr<CSNetworkPlacesView> m_network;
    int m_dpi = 96;
};

} // namespace zentyr::ui
