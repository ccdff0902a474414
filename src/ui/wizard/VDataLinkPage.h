// The Database Expert's Links tab, and the base of the report wizard's link page: the report's tables as boxes of the
// table-linking control, which a child dialog (`VLHostDialog`) hosts while the page is active. Each activation makes
// the host anew from the database definition: its tables in stored order, its links (a link on a memo or BLOB field
// is dropped, with a message), the diagram's layout (the boxes arranged when none is stored or the control refuses
// it) and view setting. On the first activation the page decides the link method from the driver (read-only links
// link by key) and the database options; after tables were added, and when the options link automatically, a report
// whose links leave more than one starting point is linked by that method once. Leaving the page writes the control's
// links and layout back into the definition and deletes the host; a failure while feeding the control deletes it too,
// and leaves the stored links as they were.
//
// The sheet puts the page in use while the report has more than one table, and marks it for automatic linking when
// tables were added; showing the page tells the sheet that it was shown.
#pragma once

#include "ui/wizard/VWizardPage.h"

#include <memory>

namespace zentyr::ui {

class VLHostDialog;

class VDataLinkPage : public VWizardPage
{
public:
    VDataLinkPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                  unsigned headerSubtitleId);
    ~VDataLinkPage() override;

    void markForAutoLinking() { m_autoLinkPending = true; }
    bool isAutoLinkPending() const { return m_autoLinkPending; }

    /// The control's links in place of the definition's. Nothing without a host.
    void saveLinks();
    /// The control's layout and view setting into the definition. Nothing without a host.
    void saveLayout();
    /// The host while the page is active; null when it could not be made.
    VLHostDialog* host() const { return m_host.get(); }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    /// The host's height and top in the page, in pixels: here below the two lines of explanation.
    virtual void adjustHostRect(int& height, int& top) const;

private:
    /// Saves the host that there is, and makes a new one; a failure leaves no host.
    void createHost();
    void destroyHost();
    void placeHost();
    /// Gives the control the definition's tables, links, link method and layout. False when the control failed.
    bool feedHost();
    bool feedLinks();
    void decideLinkMethod();
    bool runAutoLinking();

    std::unique_ptr<VLHostDialog> m_host;
    FontHandle m_headingFont;
    bool m_autoLinkPending = false;
    /// 0 by name, 1 by key; -1 until the first activation decides it.
    int m_linkMethod = -1;
    std::int32_t m_byKeyFlag = 0;
    std::int32_t m_byNameFlag = 0;
};

} // namespace zentyr::ui
