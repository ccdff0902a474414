/*
 * Puts the reserved fields on a viewpoint, reads back the values that a result's headings hold
 * under those names, and counts an axis's filters and active sorts. Fields are found by a linear
 * search for the exact name, over collections that count from 1. One table ties each reserved name
 * to its kind and sets the order of adding. A missing field is no failure, whereas a failed engine
 * call is reported as an error.
 */
#include "model/olap/OlapHeadingFields.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

struct ReservedField
{
    const wchar_t* name;
    OlapHeadingFieldKind kind;
};

/// In the order in which a viewpoint is given them before its result is read.
constexpr ReservedField reservedFields[] = {
    {olapHeadingSortsField, OlapHeadingFieldKind::sorts},
    {olapHeadingFiltersField, OlapHeadingFieldKind::filters},
    {olapSubtotalField, OlapHeadingFieldKind::subtotal},
};

// Gives one error for a failed count, item, name or value alike, so a caller cannot tell which
// step failed.
Status filteringFailure()
{
    return reportError(OlapError::filteringFailed);
}

/// The value of the heading's field of that name; empty when the heading has no such field.
Status headingFieldValue(IOlapPositionPage& heading, std::wstring_view name, Variant& value)
{
    // The value is written only when a name matches, so callers must pass a fresh Variant to be
    // able to read an empty one as a missing field.
    ComPtr<IOlapHeadingFields> fields;
    long count = 0;
    if (FAILED(heading.fields(fields.put())) || !fields || FAILED(fields->count(&count)))
        return filteringFailure();
    for (long i = 1; i <= count; ++i) {
        ComPtr<IOlapProperty> field;
        Bstr fieldName;
        // A success code without an object counts as a failure too, since the field's name is
        // asked for at once.
        if (FAILED(fields->item(Variant(i), field.put())) || !field || FAILED(field->name(fieldName.put())))
            return filteringFailure();
        if (fieldName.view() != name)
            continue;
        // The first match decides; a later field of the same name is not looked at.
        if (FAILED(field->getValue(value.put())))
            return filteringFailure();
        return Status::ok;
    }
    return Status::ok;
}

} // namespace

OlapHeadingFieldKind headingFieldKindOf(std::wstring_view name)
{
    for (const ReservedField& field : reservedFields)
        if (name == field.name)
            return field.kind;
    return OlapHeadingFieldKind::other;
}

Status findHeadingField(IOlapHeadingFields& fields, std::wstring_view name, ComPtr<IOlapProperty>& field)
{
    // Cleared first, so that an ok status with a null field can only mean that no name matched.
    field = nullptr;
    long count = 0;
    if (FAILED(fields.count(&count)))
        return filteringFailure();
    for (long i = 1; i <= count; ++i) {
        ComPtr<IOlapProperty> each;
        Bstr eachName;
        if (FAILED(fields.item(Variant(i), each.put())) || !each || FAILED(each->name(eachName.put())))
            return filteringFailure();
        if (eachName.view() == name) {
            field = std::move(each);
            return Status::ok;
        }
    }
    return Status::ok;
}

Status ensureHeadingField(IOlapObject& viewpoint, std::wstring_view name)
{
    ComPtr<IOlapHeadingFields> fields;
    if (FAILED(viewpoint.headingFields(fields.put())) || !fields)
        return filteringFailure();
    ComPtr<IOlapProperty> field;
    RETURN_IF_ERROR(findHeadingField(*fields, name, field));
    if (field)
        return Status::ok;
    // The kind is worked out from the name, so a name outside the table is added as `other`.
    if (FAILED(fields->add(Bstr(name).get(), static_cast<long>(headingFieldKindOf(name)), 0, field.put())))
        return filteringFailure();
    return Status::ok;
}

Status ensureResultHeadingFields(IOlapObject& viewpoint)
{
    // Stops at the first failure; the fields added before it stay on the viewpoint until
    // clearHeadingFields is called.
    for (const ReservedField& field : reservedFields)
        RETURN_IF_ERROR(ensureHeadingField(viewpoint, field.name));
    return Status::ok;
}

Status clearHeadingFields(IOlapObject& viewpoint)
{
    ComPtr<IOlapHeadingFields> fields;
    // Removes the whole collection, and so also fields that were added under names outside the
    // table.
    if (FAILED(viewpoint.headingFields(fields.put())) || !fields || FAILED(fields->removeAll()))
        return filteringFailure();
    return Status::ok;
}

Status getHeadingFilterText(IOlapPositionPage& heading, std::wstring& text)
{
    text.clear();
    Variant value;
    RETURN_IF_ERROR(headingFieldValue(heading, olapHeadingFiltersField, value));
    // A value of another type, or a null string, leaves the text empty and is not an error.
    if (value.type() == VT_BSTR && value.bstrVal)
        text = bstrView(value.bstrVal);
    return Status::ok;
}

Status getHeadingSortText(IOlapPositionPage& heading, std::wstring& text)
{
    text.clear();
    Variant value;
    RETURN_IF_ERROR(headingFieldValue(heading, olapHeadingSortsField, value));
    if (value.isEmpty() || value.isNull())
        return Status::ok;
    // The description may come as either kind of interface pointer. Any other type leaves the
    // object null and ends as a sorting failure, stricter than the filter text, which passes over
    // a wrong type.
    IUnknown* object = value.type() == VT_DISPATCH  ? value.pdispVal
                       : value.type() == VT_UNKNOWN ? value.punkVal
                                                    : nullptr;
    const ComPtr<IOlapSortDescription> description = object ? queryInterface<IOlapSortDescription>(object) : nullptr;
    Bstr sortText;
    if (!description || FAILED(description->text(sortText.put())))
        return reportError(OlapError::sortingFailed);
    text = sortText.view();
    return Status::ok;
}

Status getFilterCount(IOlapAxis& axis, long& count)
{
    count = 0;
    ComPtr<IOlapEntries> filters;
    if (FAILED(axis.filters(filters.put())) || !filters)
        return reportError(OlapError::readingMetaDataFailed);
    if (FAILED(filters->count(&count)))
        return filteringFailure();
    return Status::ok;
}

Status getSortCount(IOlapAxis& axis, long& count)
{
    count = 0;
    ComPtr<IOlapEntries> sorts;
    if (FAILED(axis.sorts(sorts.put())) || !sorts)
        return reportError(OlapError::readingMetaDataFailed);
    long entries = 0;
    if (FAILED(sorts->count(&entries)))
        return reportError(OlapError::sortingFailed);
    // Sorts with the flags 0, 1 and 0 give a count of 2.
    for (long i = 1; i <= entries; ++i) {
        ComPtr<IOlapEntry> entry;
        short flag = 0;
        if (FAILED(sorts->item(Variant(i), entry.put())) || !entry || FAILED(entry->flag(&flag)))
            return reportError(OlapError::sortingFailed);
        // A sort that is active reads 0.
        if (flag == 0)
            ++count;
    }
    return Status::ok;
}

Status getViewpointAxis(IOlapObject& viewpoint, OlapAxisNumber number, ComPtr<IOlapAxis>& axis)
{
    axis = nullptr;
    ComPtr<IOlapAxes> axes;
    if (FAILED(viewpoint.axes(axes.put())) || !axes ||
        FAILED(axes->item(Variant(static_cast<long>(number)), axis.put())) || !axis)
        return reportError(OlapError::readingMetaDataFailed);
    return Status::ok;
}

} // namespace zentyr
