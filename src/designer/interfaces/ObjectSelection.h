// The objects that a designer host has selected, as it hands them over: an array of their automation objects. What
// kind of selection they make decides which format sheet fits them all.
//
//     std::vector<RDReportObject*> objects;
//     RETURN_IF_FAILED(readObjectSelection(list, objects));
//     switch (classifySelection(objects)) ...
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDReportObject;

/// The kinds of selection, by the sheet that formats them.
enum class SelectionClass : std::uint8_t {
    fieldsOfOneFormat = 0,
    fieldsOfSeveralFormats = 1,
    fieldsAndTexts = 2,
    texts = 3,
    boxes = 4,
    lines = 5,
    linesAndBoxes = 6,
    subreports = 7,
    subreportsAndFields = 8,
    subreportsAndTexts = 9,
    /// Nothing, or anything that the others leave: pictures, charts, maps, or drawings beside other kinds.
    other = 11,
};

/// The pages of the format sheet that a field's value type gives.
enum class FieldFormatKind : std::uint8_t {
    integer = 4,
    number = 6,
    currency = 7,
    boolean = 8,
    date = 9,
    time = 10,
    string = 11,
    dateTime = 15,
    none = 255,
};

/// DISP_E_TYPEMISMATCH unless the list is an array of dispatch interfaces. Elements that are not objects of this
/// system are left out; the others follow in the array's order.
HRESULT readObjectSelection(const VARIANT& list, std::vector<RDReportObject*>& objects);

SelectionClass classifySelection(const std::vector<RDReportObject*>& objects);

FieldFormatKind fieldFormatKindOf(const RDFieldDefinition* field);

} // namespace zentyr
