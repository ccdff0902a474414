#include "ui/parameter-dialogs/VDefaultValueListDialog.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "ui/controls/masked/CSEditMask.h"
#include "ui/controls/masked/MaskMessages.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/UiResourceIds.h"

namespace zentyr::ui {
namespace {

namespace Text = DefaultValuesText;

} // namespace

VDefaultValueListDialog::VDefaultValueListDialog(HWND parent, ValueType type)
    : VDefaultValuesDialogBase(defaultValuesTemplate, parent, type)
{
    CSEditMask::setMessageTable(MaskText::parameterMaskMessages);
}

VDefaultValueListDialog::~VDefaultValueListDialog() = default;

BOOL VDefaultValueListDialog::onInitDialog()
{
    VDefaultValuesDialogBase::onInitDialog();
    setUpBrowsing();
    return TRUE;
}

void VDefaultValueListDialog::setUpBrowsing()
{
    HWND dialog = handle();
    static_cast<void>(m_tables.subclassItem(dialog, defaultValuesBrowseTable));
    static_cast<void>(m_fields.subclassItem(dialog, defaultValuesBrowseField));
    m_tables.setFieldCombo(&m_fields);
    m_fields.setValueTypeFilter(valueType());
    if (!m_report || mode() == Mode::view)
        return;
    m_browseValues = std::make_unique<VFieldValueList>(*m_report);
    m_tables.fillTables(*m_report);
    m_tables.showTables();
    const RDFieldManager* fields = m_report->getFieldManager();
    const RDDatabaseFieldDefinition* chosen = fields ? fields->findDatabaseFieldByName(browseFieldName) : nullptr;
    int entry = -1;
    if (mode() == Mode::create)
        entry = m_tables.tableCount() > 0 ? 1 : -1;
    else
        entry = chosen ? m_tables.findTable(chosen->getTableName()) : 0;
    m_tables.selectTable(entry);
    if (chosen)
        m_fields.selectField(chosen);
    readBrowseValues();
    updateButtons();
}

void VDefaultValueListDialog::readBrowseValues()
{
    if (!m_browseValues) {
        SendDlgItemMessageW(handle(), defaultValuesBrowseList, LB_RESETCONTENT, 0, 0);
        return;
    }
    RDDatabaseFieldDefinition* field = m_fields.getSelectedField(*m_report);
    m_browseValues->setField(field, nullptr);
    fillBrowseValues(*m_browseValues);
}

void VDefaultValueListDialog::fillBrowseValues(VFieldValueList& values)
{
    values.fillListBox(GetDlgItem(handle(), defaultValuesBrowseList));
}

void VDefaultValueListDialog::updateButtons()
{
    VDefaultValuesDialogBase::updateButtons();
    HWND dialog = handle();
    const bool editable = isEditable();
    const int rows = static_cast<int>(this->rows().size());
    enable(dialog, defaultValuesAddAll, editable && listCount(dialog, defaultValuesBrowseList) > 0);
    enable(dialog, defaultValuesRemoveOne, editable && rows > 0 && selectedRow() >= 0);
    enable(dialog, defaultValuesRemoveEvery, editable && rows > 0);
}

void VDefaultValueListDialog::disableWhenNotEditable()
{
    VDefaultValuesDialogBase::disableWhenNotEditable();
    for (const int id : {defaultValuesBrowseTable, defaultValuesBrowseField, defaultValuesSetDescription,
                         defaultValuesImportButton, defaultValuesExportButton, defaultValuesLimitBox,
                         defaultValuesAddOne, defaultValuesAddAll, defaultValuesRemoveOne, defaultValuesRemoveEvery})
        enable(handle(), id, false);
}

void VDefaultValueListDialog::onCommand(int id, int code)
{
    if ((id == defaultValuesBrowseTable || id == defaultValuesBrowseField) && code == CBN_SELCHANGE) {
        readBrowseValues();
        updateButtons();
        return;
    }
    if (code != BN_CLICKED || (id != defaultValuesAddOne && id != defaultValuesAddAll && id != defaultValuesRemoveOne &&
                               id != defaultValuesRemoveEvery)) {
        VDefaultValuesDialogBase::onCommand(id, code);
        return;
    }
    if (id == defaultValuesAddOne && validateOptions())
        addEntered();
    else if (id == defaultValuesAddAll && validateOptions())
        addAllOffered();
    else if (id == defaultValuesRemoveOne)
        removeSelected();
    else if (id == defaultValuesRemoveEvery)
        removeAll();
    updateButtons();
}

void VDefaultValueListDialog::addAllOffered()
{
    bool added = false;
    const int count = listCount(handle(), defaultValuesBrowseList);
    for (int row = 0; row < count; ++row)
        added = addOffered(row) || added;
    if (!added)
        askOrTell(Text::noValuesAdded, MB_OK);
}

void VDefaultValueListDialog::removeSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    offer(rows()[static_cast<std::size_t>(row)]);
    removeRow(row);
    const int left = static_cast<int>(rows().size());
    SendDlgItemMessageW(handle(), defaultValuesValueList, LB_SETCURSEL, static_cast<WPARAM>(std::min(row, left - 1)),
                        0);
    SetFocus(GetDlgItem(handle(), valueControl()));
}

void VDefaultValueListDialog::removeAll()
{
    while (!rows().empty())
        removeRow(0);
    SendDlgItemMessageW(handle(), defaultValuesBrowseList, LB_SETCURSEL, 0, 0);
}

void VDefaultValueListDialog::onOK()
{
    if (!validateOptions())
        return;
    if (masksOrLimits()) {
        std::vector<int> failing;
        for (int row = 0; row < static_cast<int>(rows().size()); ++row)
            if (!keepsValue(rows()[static_cast<std::size_t>(row)]))
                failing.push_back(row);
        if (!failing.empty()) {
            if (askOrTell(Text::loseValues, MB_OKCANCEL) != IDOK)
                return;
            for (auto row = failing.rbegin(); row != failing.rend(); ++row)
                removeRow(*row);
        }
    }
    if (isEditable())
        collectPickList();
    if (mode() != Mode::view && m_report)
        browseFieldName = m_fields.getSelectedName();
    endDialog(IDOK);
}

} // namespace zentyr::ui
