// The values that a field really has, as the browse lists of the designer's dialogs offer them: the distinct values
// of a database field read under the row and time limits of the browsing options, sorted, and before them, if asked,
// the report's parameters of the same type.
//
//     VFieldValueList values(report);
//     values.setField(field, dialog);
//     values.fillListBox(list);  // the entry data of each line is its position in values.getValues()
#pragma once

#include "fields/values/ValueBytes.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldDefinition;
class RDFieldManager;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// Longer texts are cut before they reach a control.
inline constexpr std::size_t longestValueText = 8192;

/// One value of a field, or a parameter that stands for one.
class VValueListItem
{
public:
    VValueListItem(std::wstring text, ValueBytes value) : m_text(std::move(text)), m_value(std::move(value)) {}
    virtual ~VValueListItem() = default;

    const std::wstring& getText() const { return m_text; }
    /// Null for a memo's single entry and for a parameter.
    const ValueBytes& getData() const { return m_value; }
    bool isSelectable() const { return true; }
    virtual bool isParameterEntry() const { return false; }

private:
    std::wstring m_text;
    ValueBytes m_value;
};

/// "{?Region}": its text and its value are the parameter's name in braces.
class VParameterValueListItem final : public VValueListItem
{
public:
    explicit VParameterValueListItem(std::wstring text) : VValueListItem(std::move(text), {}) {}
    bool isParameterEntry() const override { return true; }
};

using ValueListItems = std::vector<std::unique_ptr<VValueListItem>>;

struct ValueCollection
{
    bool displayText = false; ///< the texts as a field shows them, or as the list keeps them
    bool includeParameters = false;
    /// With the parameters that take several values or ranges.
    bool includeAllParameters = false;
};

/// Empties `values` and fills them. False for a field that has no values to browse (a formula, a BLOB) or when the
/// database could not be read; a read stopped by its limits or by Escape keeps the values read so far.
bool collectFieldValues(HWND parent, RDFieldManager& fields, const RDFieldDefinition& field, ValueCollection options,
                        ValueListItems& values);

class VFieldValueList
{
public:
    explicit VFieldValueList(RDReportDefinition& report) : m_report(report) {}
    virtual ~VFieldValueList() = default;

    /// Nothing when the field is the same; else forgets the values, and with a parent window reads them at once.
    virtual void setField(const RDFieldDefinition* field, HWND parent);
    /// Empty the control and fill it with the texts of the values, read first when needed.
    virtual void fillComboBox(HWND combo);
    virtual void fillListBox(HWND list);
    /// The text of one entry: a parameter's name in braces; a value as a field shows it (`display`, written out in full
    /// with `longForm`) or as a formula spells it. Empty when there is no field or no such entry.
    virtual std::optional<std::wstring> getValueText(std::size_t index, bool display, bool longForm) const;
    virtual const RDFieldDefinition* getField() const { return m_field; }
    virtual const ValueListItems& getValues() const { return m_values; }
    /// Reads the values when none are held and a field is set.
    virtual void load(HWND parent);

    /// Each drops the values held when it changes what is offered; true then.
    bool setIncludeAllParameters(bool include);
    bool setIncludeParameters(bool include);

private:
    std::vector<std::wstring> texts() const;
    /// Sets an option of what is offered; the values held go when it changes.
    bool changeOffer(bool& option, bool value);

    RDReportDefinition& m_report;
    const RDFieldDefinition* m_field = nullptr;
    ValueListItems m_values;
    bool m_includeParameters = false;
    bool m_includeAllParameters = false;
};

} // namespace zentyr::ui
