// The Tabs page of the Text Format sheet: the tab stops of the selected paragraphs, each a position in the user's
// unit and an alignment (left, right, centre, decimal), kept in the order of their positions. "Set" adds a stop or
// gives one already there its alignment; "Delete" and "Delete All" take stops away.
#pragma once

#include "pages/text/RDTabStop.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <vector>

namespace zentyr::ui {

class VTabsFormatPage final : public CSPropertyPage
{
public:
    VTabsFormatPage();

    /// Before the page is shown.
    void setTabStops(const std::vector<RDTabStop>& stops) { m_stops = stops; }
    /// In twips, in the order of their positions.
    std::vector<RDTabStop> tabStops() const;
    bool wasInitialised() const { return m_initialised; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct Stop
    {
        /// Hundredths of the user's unit.
        std::int32_t position;
        TabKind kind;
    };

    void setStop();
    void deleteStop();
    void deleteAll();
    void reset();
    void showKind(TabKind kind);
    void showButtons();
    int insertItem(std::size_t at, const Stop& stop);

    std::vector<RDTabStop> m_stops;
    std::vector<Stop> m_list;
    TabKind m_kind = TabKind::left;
    bool m_initialised = false;
};

} // namespace zentyr::ui
