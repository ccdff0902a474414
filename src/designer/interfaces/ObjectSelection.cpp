/*
 * Turns a host's array of automation objects into report objects and reduces them to one selection
 * class. Each object is first mapped to a coarse member kind, and the set of kinds present, not
 * their number or order, picks the class. Only when fields stand alone do their value types
 * matter, through a second table that gives each field its format kind.
 */
#include "designer/interfaces/ObjectSelection.h"

#include "fields/RDFieldDefinition.h"
#include "framework/SafeArray.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "support/com/CSProxy.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace zentyr {
namespace {

/// What each kind of object counts as in a selection.
enum class Member : std::uint8_t { field, text, box, line, subreport, other };

// One row of the table that maps object kinds to members. Cross-tab fields and texts count like
// ordinary ones, and a field heading counts as text.
struct KindMember
{
    ObjectKind kind;
    Member member;
};

/// A kind that is not listed counts as other.
constexpr std::array kindMembers = {
    KindMember{ObjectKind::field, Member::field},       KindMember{ObjectKind::fieldInCrossTab, Member::field},
    KindMember{ObjectKind::text, Member::text},         KindMember{ObjectKind::textInCrossTab, Member::text},
    KindMember{ObjectKind::fieldHeading, Member::text}, KindMember{ObjectKind::box, Member::box},
    KindMember{ObjectKind::line, Member::line},         KindMember{ObjectKind::subreport, Member::subreport},
};

Member memberOf(const RDReportObject& object)
{
    const ObjectKind code = object.kind().code;
    const auto found =
        std::find_if(kindMembers.begin(), kindMembers.end(), [&](const KindMember& row) { return row.kind == code; });
    return found == kindMembers.end() ? Member::other : found->member;
}

// A range of value types, both ends included, that share a format kind. The ranges rely on the
// order of the ValueType enumerators: a type placed between int8 and uint32 would count as an
// integer.
struct TypeFormat
{
    ValueType first;
    ValueType last;
    FieldFormatKind kind;
};

constexpr std::array typeFormats = {
    TypeFormat{ValueType::int8, ValueType::uint32, FieldFormatKind::integer},
    TypeFormat{ValueType::number, ValueType::number, FieldFormatKind::number},
    TypeFormat{ValueType::currency, ValueType::currency, FieldFormatKind::currency},
    TypeFormat{ValueType::boolean, ValueType::boolean, FieldFormatKind::boolean},
    TypeFormat{ValueType::date, ValueType::date, FieldFormatKind::date},
    TypeFormat{ValueType::time, ValueType::time, FieldFormatKind::time},
    TypeFormat{ValueType::string, ValueType::persistentMemo, FieldFormatKind::string},
    TypeFormat{ValueType::dateTime, ValueType::dateTime, FieldFormatKind::dateTime},
};

} // namespace

// The list is emptied before the type check, so a failure leaves no objects from an earlier call.
// The type must match exactly: an array of variants or an array passed by reference is refused.
// The pointers put in the list are not owned by it.
HRESULT readObjectSelection(const VARIANT& list, std::vector<RDReportObject*>& objects)
{
    objects.clear();
    if (list.vt != (VT_ARRAY | VT_DISPATCH))
        return DISP_E_TYPEMISMATCH;
    const SafeArrayData<IDispatch*> elements(list.parray);
    for (IDispatch* element : elements)
        if (RDReportObject* object = getProxiedObject<RDReportObject>(element))
            objects.push_back(object);
    return S_OK;
}

// A missing field and a type outside the ranges both give none.
FieldFormatKind fieldFormatKindOf(const RDFieldDefinition* field)
{
    if (!field)
        return FieldFormatKind::none;
    const ValueType type = field->getValueType();
    const auto found = std::find_if(typeFormats.begin(), typeFormats.end(),
                                    [&](const TypeFormat& row) { return row.first <= type && type <= row.last; });
    return found == typeFormats.end() ? FieldFormatKind::none : found->kind;
}

// The tests run from the most restrictive kind down, and each relies on those before it having
// returned. The pointers must not be null, which readObjectSelection ensures.
SelectionClass classifySelection(const std::vector<RDReportObject*>& objects)
{
    if (objects.empty())
        return SelectionClass::other;
    // One bit for each Member value, so the size here and in the mask below must grow with that
    // enumeration.
    std::bitset<6> members;
    bool oneFormat = true;
    std::optional<FieldFormatKind> format;
    for (const RDReportObject* object : objects) {
        const Member member = memberOf(*object);
        members.set(static_cast<std::size_t>(member));
        if (member != Member::field)
            continue;
        const FieldFormatKind kind = fieldFormatKindOf(object->getFieldDefinition());
        // Each field is compared with the one before it, and a mismatch is never taken back: date,
        // number, date counts as several formats. None takes part like any other kind, so two
        // fields that both give none share one format.
        if (format && *format != kind)
            oneFormat = false;
        format = kind;
    }
    const auto has = [&](Member member) { return members.test(static_cast<std::size_t>(member)); };
    const auto only = [&](std::initializer_list<Member> allowed) {
        std::bitset<6> mask;
        for (Member member : allowed)
            mask.set(static_cast<std::size_t>(member));
        return (members & ~mask).none();
    };
    if (has(Member::other))
        return SelectionClass::other;
    // Drawings mix only with each other; a box beside a text gives other.
    if (has(Member::box) || has(Member::line)) {
        if (!only({Member::box, Member::line}))
            return SelectionClass::other;
        return has(Member::box) && has(Member::line) ? SelectionClass::linesAndBoxes
               : has(Member::box)                    ? SelectionClass::boxes
                                                     : SelectionClass::lines;
    }
    // Text is tested before fields, so a subreport with both a text and a field gives
    // subreportsAndTexts.
    if (has(Member::subreport)) {
        if (has(Member::text))
            return SelectionClass::subreportsAndTexts;
        return has(Member::field) ? SelectionClass::subreportsAndFields : SelectionClass::subreports;
    }
    if (has(Member::text))
        return has(Member::field) ? SelectionClass::fieldsAndTexts : SelectionClass::texts;
    // Only fields can be left here, since the list is not empty and the other kinds have returned.
    return oneFormat ? SelectionClass::fieldsOfOneFormat : SelectionClass::fieldsOfSeveralFormats;
}

} // namespace zentyr
