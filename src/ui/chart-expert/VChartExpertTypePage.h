// The Type page of the chart expert: the chart's kind from a list of fifteen, one of up to six subtypes shown as
// pictures that the chart library draws, the orientation of bars, lines and areas, and whether the chart's options
// are set automatically. It edits the sheet's working style: it loads from it, and stores into it when the kind
// changes, when it is left and at OK. Its sheet follows through `ChartTypePageOwner`: a page without one stands alone.
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/window/ImageListHandle.h"

#include <array>
#include <cstdint>

namespace zentyr {
class RDChartStyle;
}

namespace zentyr::ui {

/// What the sheet does when the Type page changes the style.
class ChartTypePageOwner
{
public:
    /// The kind, subtype or orientation was stored: the data is checked against the kind and the tabs follow.
    virtual void chartTypeStored() = 0;
    /// The automatic options were switched: the tabs follow.
    virtual void arrangePages() = 0;

protected:
    ~ChartTypePageOwner() = default;
};

class VChartExpertTypePage : public CSPropertyPage
{
public:
    /// The size of a subtype's picture, in pixels.
    static constexpr SIZE subtypePictureSize{54, 48};

    explicit VChartExpertTypePage(ChartTypePageOwner* owner = nullptr);

    /// Loads the page from the style; a style without a kind becomes a bar chart, in the style too. The extra value
    /// is kept for the reloads of `reload`.
    void setStyle(RDChartStyle* style, std::int32_t extra = 0);
    /// Loads again from the style, keeping the extra value.
    void reload();
    /// The page into the style.
    void store();
    /// Reads what the controls show, then stores.
    void saveControls();

    std::int32_t kind() const { return m_kind; }
    /// -1 when none is chosen.
    int subtypeIndex() const { return m_subtypeIndex; }

protected:
    BOOL onInitDialog() override;
    bool onKillActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fillKindList();
    void showOrientation() const;
    void showSubtypes();
    void showDescription() const;
    void drawPictures();
    void readControls();
    void onKindChosen(const NMLISTVIEW& change);

    ChartTypePageOwner* m_owner;
    RDChartStyle* m_style = nullptr;
    std::int32_t m_extra = 0;
    bool m_automatic = false;
    std::int32_t m_kind = 0;
    std::int32_t m_subtypeCode = 0;
    int m_subtypeIndex = -1;
    int m_orientation = 0; ///< 0 vertical, 1 horizontal
    ImageListHandle m_kindIcons;
    std::array<BitmapHandle, 6> m_pictures;
    bool m_initialised = false;
    bool m_filling = false;
};

} // namespace zentyr::ui
