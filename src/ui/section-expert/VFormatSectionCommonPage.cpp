/*
 * Edits the yes-or-no options of a section or area and their formulas, and holds the parts shared
 * by the sheet's pages. load copies the options into m_controls and prepares the colour and layout
 * pages for the same entry. Clicks on boxes change that copy, which save applies to the entry,
 * while accepted formulas go into the entry's options at once. The multi-column setting belongs to
 * the sheet and not to the options, so it travels separately in m_multiColumn.
 */
#include "model/areas/RDSectionOptions.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/Dialog.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/VFormatSectionSheet.h"

namespace zentyr::ui {
namespace {

using Options = RDSectionOptions;

// Two boxes say the opposite of their options.
bool isSuppressed(const Options& options)
{
    return !options.visible;
}
// Must stay the exact inverse of isSuppressed: a ticked box stores visible as false, which is read
// back as ticked.
void setSuppressed(Options& options, bool suppressed)
{
    options.visible = !suppressed;
}
bool isHidden(const Options& options)
{
    return !options.showArea;
}
void setHidden(Options& options, bool hidden)
{
    options.showArea = !hidden;
}

// A check row names the option behind its box. A formula row has no option to exchange, just the
// property that conditionOf finds by button id. The multi-column box is absent because
// doDataExchange handles it by hand.
constexpr ControlBinding<Options> commonRows[] = {
    {sectionFreeFormCheck, ControlKind::check, bound<Options, &Options::freeFormPlacement>},
    {sectionHideCheck, ControlKind::check, bound<Options, &isHidden, &setHidden>},
    {sectionSuppressCheck, ControlKind::check, bound<Options, &isSuppressed, &setSuppressed>},
    {sectionBottomOfPageCheck, ControlKind::check, bound<Options, &Options::printAtBottomOfPage>},
    {sectionNewPageBeforeCheck, ControlKind::check, bound<Options, &Options::newPageBefore>},
    {sectionNewPageAfterCheck, ControlKind::check, bound<Options, &Options::newPageAfter>},
    {sectionResetPageNumberCheck, ControlKind::check, bound<Options, &Options::resetPageNumberAfter>},
    {sectionKeepTogetherCheck, ControlKind::check, bound<Options, &Options::keepTogether>},
    {sectionSuppressBlankCheck, ControlKind::check, bound<Options, &Options::suppressIfBlank>},
    {sectionUnderlayCheck, ControlKind::check, bound<Options, &Options::underlaySection>},
    {sectionReserveFooterCheck, ControlKind::check, bound<Options, &Options::reserveMinimumPageFooter>},
    {sectionReadOnlyCheck, ControlKind::check, bound<Options, &Options::readOnly>},
    {sectionRelativePositionsCheck, ControlKind::check, bound<Options, &Options::relativePositions>},
    {sectionSuppressFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::sectionVisibility},
    {sectionBottomOfPageFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::printAtBottomOfPage},
    {sectionNewPageBeforeFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::newPageBefore},
    {sectionNewPageAfterFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::newPageAfter},
    {sectionResetPageNumberFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::resetPageNAfter},
    {sectionKeepTogetherFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::keepAreaOrSectionTogether},
    {sectionSuppressBlankFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::suppressBlankSection},
    {sectionUnderlayFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::underlaySection},
};

/// What the options allow of each box: its permission, and whether it needs an editable line or only an area that
/// is not read-only.
struct BoxRule
{
    int box;
    // Zero when the box has no formula button; enableControls then skips that step.
    int formula;
    bool (RDSectionOptionsInstance::*allowed)() const;
    // When false, the permission alone decides, even if the entry is read-only.
    bool needsEditable = true;
};

using Instance = RDSectionOptionsInstance;
// The read-only and multi-column boxes are not listed, since they follow rules of their own at the
// end of enableControls.
constexpr BoxRule boxRules[] = {
    {sectionSuppressCheck, sectionSuppressFormula, &Instance::canEditSuppress, false},
    {sectionHideCheck, 0, &Instance::canEditHide, false},
    {sectionNewPageBeforeCheck, sectionNewPageBeforeFormula, &Instance::canEditNewPageBefore},
    {sectionNewPageAfterCheck, sectionNewPageAfterFormula, &Instance::canEditNewPageAfter},
    {sectionKeepTogetherCheck, sectionKeepTogetherFormula, &Instance::canEditKeepTogether},
    {sectionSuppressBlankCheck, sectionSuppressBlankFormula, &Instance::canEditSuppressIfBlank},
    {sectionResetPageNumberCheck, sectionResetPageNumberFormula, &Instance::canEditResetPageNumberAfter},
    {sectionBottomOfPageCheck, sectionBottomOfPageFormula, &Instance::canEditPrintAtBottomOfPage},
    {sectionUnderlayCheck, sectionUnderlayFormula, &Instance::canEditUnderlaySection},
    {sectionReserveFooterCheck, 0, &Instance::canEditReserveMinimumPageFooter},
    {sectionRelativePositionsCheck, 0, &Instance::canEditRelativePositions},
    {sectionFreeFormCheck, 0, &Instance::canEditFreeFormPlacement},
};

// An inherited read-only state blocks editing even when the entry's own flag is off.
bool isEditable(const Options& options)
{
    return !options.readOnly && !options.inheritedReadOnly;
}

} // namespace

// The pages' own onSetActive methods end here, so the sheet places a page's window each time it
// becomes active.
bool VFormatSectionPage::onSetActive()
{
    m_sheet.positionPage(handle());
    return CSPropertyPage::onSetActive();
}

void VFormatSectionPage::showFormulaButton(int buttonId, bool set)
{
    m_formulaFace.show(GetDlgItem(handle(), buttonId), set);
}

VFormatSectionCommonPage::VFormatSectionCommonPage(VFormatSectionSheet& sheet)
    : VFormatSectionPage(sheet, sectionCommonTemplate), m_controls(commonRows)
{}

void VFormatSectionCommonPage::load(VSectionListEntry& entry)
{
    m_entry = &entry;
    m_controls.load(*entry.options);
    // Starts from the entry's mark and not from false, because save assigns this value back and
    // would otherwise erase the mark of an earlier edit.
    m_changed = entry.changed;
    m_multiColumn = entry.isDetailArea && m_sheet.isMultiColumn();

    const bool editable = isEditable(*entry.options);
    // An area has no colour page, and the layout page is there just for a detail area printed in
    // several columns.
    m_sheet.showPage(m_sheet.colourPage(), entry.kind() != SectionEntryKind::area);
    m_sheet.showPage(m_sheet.layoutPage(), m_multiColumn);
    // The other pages use this state when they enable their controls, so it should be set before
    // they show the entry.
    m_sheet.colourPage().setEditable(editable);
    m_sheet.layoutPage().setEditable(editable);
    if (handle())
        showEntry();
}

void VFormatSectionCommonPage::save(VSectionListEntry& entry)
{
    m_controls.applyTo(*entry.options);
    // For an entry outside the detail area m_multiColumn is false, so storing it without this test
    // would turn the columns off for the whole report.
    if (entry.isDetailArea && !m_sheet.isLabels())
        m_sheet.setMultiColumn(m_multiColumn);
    // This assigns the mark, whereas the colour page's save just raises it. This save therefore
    // has to run before that one, or a colour change could lose its mark.
    entry.changed = m_changed;
}

BOOL VFormatSectionCommonPage::onInitDialog()
{
    VFormatSectionPage::onInitDialog();
    // The state is shown and obeyed, but another page changes it.
    show(handle(), sectionReadOnlyCheck, false);
    if (m_entry)
        showEntry();
    return TRUE;
}

bool VFormatSectionCommonPage::onSetActive()
{
    // Fills the boxes from m_controls, so clicks not yet saved to the entry are kept.
    if (m_entry)
        updateData(false);
    return VFormatSectionPage::onSetActive();
}

Status VFormatSectionCommonPage::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    // Without the control there is nothing more to exchange, which is not an error.
    if (!exchange.prepareControl(sectionMultiColumnCheck))
        return Status::ok;
    if (exchange.saving())
        m_multiColumn = isChecked(handle(), sectionMultiColumnCheck);
    else
        check(handle(), sectionMultiColumnCheck, m_multiColumn);
    return Status::ok;
}

void VFormatSectionCommonPage::showEntry()
{
    // The box is hidden, but its option still passes through m_controls and is kept on save.
    show(handle(), sectionFreeFormCheck, false);
    enableControls();
    updateData(false);
    showFormulaButtons();
}

// Combines the entry's permissions with its read-only state. On a read-only section that permits
// both, Suppress stays enabled and New Page Before is disabled. The formula buttons depend on the
// permission alone, so the one for New Page Before stays enabled there.
void VFormatSectionCommonPage::enableControls()
{
    const Options& options = *m_entry->options;
    const bool editable = isEditable(options);
    for (const BoxRule& rule : boxRules) {
        const bool allowed = (options.*rule.allowed)();
        enable(handle(), rule.box, allowed && (editable || !rule.needsEditable));
        if (rule.formula)
            enable(handle(), rule.formula, allowed);
    }
    show(handle(), sectionReserveFooterCheck, options.canEditReserveMinimumPageFooter());
    show(handle(), sectionMultiColumnCheck, m_entry->isDetailArea);
    enable(handle(), sectionMultiColumnCheck, m_entry->isDetailArea && editable && !m_sheet.isLabels());
    enable(handle(), sectionReadOnlyCheck, m_entry->kind() == SectionEntryKind::area || !options.inheritedReadOnly);
}

void VFormatSectionCommonPage::showFormulaButtons()
{
    for (const ControlBinding<Options>& row : commonRows)
        if (row.kind == ControlKind::formulaButton)
            showFormulaButton(row.id, m_entry->options->getConditionFormula(row.condition) != nullptr);
    InvalidateRect(handle(), nullptr, TRUE);
}

// The layout page appears or goes at once, but the sheet's own multi-column state waits for save.
// The layout page's save asks the sheet for that state, so this page has to be saved first.
void VFormatSectionCommonPage::onMultiColumn()
{
    m_sheet.showPage(m_sheet.layoutPage(), m_multiColumn);
    m_sheet.updateOKButton(m_multiColumn, m_sheet.isLabels(), m_sheet.layoutPage().layout());
}

void VFormatSectionCommonPage::editFormula(int buttonId)
{
    const FormatPropertyId property = m_controls.conditionOf(buttonId);
    RDFormulaFieldDefinition* formula = m_entry->options->getConditionFormula(property);
    if (!m_sheet.editConditionFormula(handle(), FormulaResultKind::boolean, property, formula))
        return;
    m_entry->options->setConditionFormula(formula, property);
    // The formula is already stored; the flag lets save mark the entry as changed.
    m_changed = true;
    showFormulaButtons();
}

bool VFormatSectionCommonPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        if (code != BN_CLICKED || !m_entry)
            return;
        // A condition other than none tells a formula button from a check box.
        if (m_controls.conditionOf(id) != FormatPropertyId::none) {
            editFormula(id);
            return;
        }
        if (id == sectionReadOnlyCheck)
            return;
        // The click must reach m_multiColumn before onMultiColumn uses it.
        updateData(true);
        m_changed = true;
        if (id == sectionMultiColumnCheck)
            onMultiColumn();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VFormatSectionPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
