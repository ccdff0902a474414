/*
 * Answers dispatch calls on coordinate systems, datums and affine transforms by mapping each
 * member number onto a field of a plain values struct. Nested objects cross by copy: reading one
 * builds a fresh object from the stored values, and putting one copies the values out of the
 * host's object, so a later change to either side does not reach the other. The set methods fill a
 * new struct and store it once their arguments have been read. A table of known systems supplies
 * both the starting values of a new coordinate system and the chooser's list.
 */
#include "companions/map/MapCoordSys.h"

#include "companions/map/DispatchCalls.h"

#include <algorithm>
#include <tuple>

namespace zentyr::map {
namespace {

/// Where each value sits: the properties of the objects and the places of the set methods' arguments.
namespace CoordSysMember {
constexpr DISPID kind = 1, datum = 2, units = 3, bounds = 4, firstParameter = 5, lastParameter = 13, affine = 14,
                 set = 15, choose = 16;
} // namespace CoordSysMember
namespace DatumMember {
constexpr DISPID set = 14;
} // namespace DatumMember
namespace AffineMember {
constexpr DISPID set = 8;
} // namespace AffineMember

/// The rectangle's members: its corners and its setter.
namespace RectangleMember {
constexpr DISPID x1 = 1, y1 = 2, x2 = 3, y2 = 4;
} // namespace RectangleMember

// The index is not checked here, so the caller must have tested the member against its range
// first. With `first` 5, member 13 gives index 8, the last of the nine parameters.
template <std::size_t count>
HRESULT valueProperty(const Call& call, std::array<double, count>& values, DISPID first)
{
    return property(call, values[static_cast<std::size_t>(call.member - first)]);
}

/// Reads the values of a set method from `first` on; a missing argument leaves its value.
template <std::size_t count>
void readValues(const Call& call, UINT first, std::array<double, count>& values)
{
    // Place and index advance together, so an argument left out in the middle does not shift the
    // later ones. For a coordinate system `first` is 3, and the ninth parameter is read at place
    // 11.
    for (std::size_t i = 0; i < count; ++i) {
        const VARIANT* given = call.argument(first + static_cast<UINT>(i));
        if (given && !isMissing(*given))
            values[i] = doubleArgument(call, first + static_cast<UINT>(i));
    }
}

bool given(const Call& call, UINT place)
{
    const VARIANT* argument = call.argument(place);
    return argument && !isMissing(*argument);
}

/// A datum or an affine transform: a whole number first (property 1), then its values (properties 2 on), all set
/// at once by one method.
template <class Values, std::int32_t Values::* head, DISPID setMember>
class HeadedValuesObject final : public DispatchObject
{
public:
    Values values;

protected:
    HRESULT invoke(const Call& call) override
    {
        constexpr DISPID headMember = 1, firstValue = 2;
        // Eight datum values give 2 + 8 - 1 = 9 and six affine values give 7. Both stay below the
        // set member (14 and 8), which must not fall inside the value range.
        constexpr auto lastValue = static_cast<DISPID>(firstValue + std::tuple_size_v<decltype(values.values)> - 1);
        if (call.member == headMember)
            return property(call, values.*head);
        if (call.member >= firstValue && call.member <= lastValue)
            return valueProperty(call, values.values, firstValue);
        if (call.member == setMember) {
            // Filled aside, so an argument refused midway leaves the object as it was. Values that
            // the host omits become zero; they do not keep their earlier setting.
            Values made;
            made.*head = intArgument(call, 0);
            readValues(call, 1, made.values);
            values = made;
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};
using DatumObject = HeadedValuesObject<MapDatum, &MapDatum::kind, DatumMember::set>;
using AffineObject = HeadedValuesObject<MapAffine, &MapAffine::units, AffineMember::set>;

MapBounds rectangleArgument(const Call& call, UINT place)
{
    // The corners are read through dispatch by member number, so the rectangle need not be an
    // object of this module, unlike a datum or an affine transform.
    const ComPtr<IDispatch> rectangle = dispatchArgument(call, place);
    using namespace RectangleMember;
    const double left = numberProperty(*rectangle, x1), top = numberProperty(*rectangle, y1);
    const double right = numberProperty(*rectangle, x2), bottom = numberProperty(*rectangle, y2);
    // Sorting lets a host name any two opposite corners: (10, 5) and (-10, -5) become -10, -5, 10,
    // 5.
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

/// The values of a datum or affine object of this module that a host passed.
template <class Object>
auto headedArgument(const Call& call, UINT place)
{
    // The values are read straight from the C++ object, which works only for this module's own
    // class; anything else is refused as a type mismatch.
    auto* object = ourObject<Object>(dispatchArgument(call, place).get());
    if (!object)
        refuse(L"", DISP_E_TYPEMISMATCH);
    return object->values;
}

class CoordSysObject final : public DispatchObject
{
public:
    // The list of known systems must therefore hold at least one entry.
    MapCoordSysValues values = knownCoordSystems().front().values;

protected:
    HRESULT invoke(const Call& call) override
    {
        using namespace CoordSysMember;
        if (call.member >= firstParameter && call.member <= lastParameter)
            return valueProperty(call, values.parameters, firstParameter);
        switch (call.member) {
        case CoordSysMember::kind: return property(call, values.kind);
        case CoordSysMember::units: return property(call, values.units);
        case CoordSysMember::datum: {
            if (call.isPut()) {
                // The value of a put is its last argument, so a put with a single argument is read
                // at place 0.
                values.datum = headedArgument<DatumObject>(call, call.count() - 1);
                return S_OK;
            }
            auto made = makeComObject<DatumObject>();
            made->values = values.datum;
            return answerObject(call, made.get());
        }
        case CoordSysMember::affine: {
            if (call.isPut()) {
                values.affine = headedArgument<AffineObject>(call, call.count() - 1);
                return S_OK;
            }
            auto made = makeComObject<AffineObject>();
            made->values = values.affine;
            return answerObject(call, made.get());
        }
        case CoordSysMember::bounds:
            if (call.isPut()) {
                values.bounds = rectangleArgument(call, call.count() - 1);
                return S_OK;
            }
            return answerObject(call, makeRectangleObject(values.bounds).get());
        case set: return setAll(call);
        // `values` is passed by reference and changes only when the user confirms; the host gets
        // the chooser's true or false as the answer.
        case choose: return answer(call, runCoordSysChooser(GetActiveWindow(), values));
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    /// Set (kind, datum, units, parameters 5 to 13, bounds, affine): what is omitted takes its empty value.
    HRESULT setAll(const Call& call)
    {
        // The nine parameters fill places 3 to 11, which puts the bounds at 12. Another parameter
        // would move both later places.
        constexpr UINT datumPlace = 1, unitsPlace = 2, firstParameterPlace = 3, boundsPlace = 12, affinePlace = 13;
        // Starts blank, not from the first known system as a new object does, and replaces
        // `values` only after the last argument has been read.
        MapCoordSysValues made;
        made.kind = intArgument(call, 0);
        if (given(call, datumPlace))
            made.datum = headedArgument<DatumObject>(call, datumPlace);
        if (given(call, unitsPlace))
            made.units = intArgument(call, unitsPlace);
        readValues(call, firstParameterPlace, made.parameters);
        if (given(call, boundsPlace))
            made.bounds = rectangleArgument(call, boundsPlace);
        if (given(call, affinePlace))
            made.affine = headedArgument<AffineObject>(call, affinePlace);
        values = made;
        return S_OK;
    }
};

/// Our numbering of kinds, datums and units.
constexpr std::int32_t longitudeLatitude = 1, nonEarth = 0;
constexpr std::int32_t worldGeodeticDatum = 104;
constexpr std::int32_t degrees = 13, metres = 7;

// The order matters: the first entry is the default of new objects and the chooser's selection
// when nothing matches. The initialisers follow the field order of the structs, so reordering
// those fields means reordering these.
const KnownCoordSys knownSystems[] = {
    {L"Longitude / Latitude (WGS 84)",
     {longitudeLatitude, {worldGeodeticDatum, {}}, degrees, {}, {-180, -90, 180, 90}, {degrees, {1, 0, 0, 0, 1, 0}}}},
    {L"Non-Earth (metres)", {nonEarth, {}, metres, {}, {-10, -10, 10, 10}, {metres, {1, 0, 0, 0, 1, 0}}}},
};

} // namespace

// The bounds are compared edge by edge, and a field added to the struct must be added here too.
// Doubles are compared exactly; when a value is slightly off, the chooser falls back to matching
// kind and units.
bool MapCoordSysValues::operator==(const MapCoordSysValues& other) const
{
    return kind == other.kind && datum == other.datum && units == other.units && parameters == other.parameters &&
           bounds.left == other.bounds.left && bounds.bottom == other.bounds.bottom &&
           bounds.right == other.bounds.right && bounds.top == other.bounds.top && affine == other.affine;
}

std::span<const KnownCoordSys> knownCoordSystems()
{
    // The span views a static array, so callers may keep it.
    return knownSystems;
}

ComPtr<IDispatch> makeCoordSysObject(const MapCoordSysValues& values)
{
    auto made = makeComObject<CoordSysObject>();
    made->values = values;
    return ComPtr<IDispatch>(made.get());
}

// The pointer leads into the object itself: it is valid only while the object lives, and it sees
// later changes.
const MapCoordSysValues* coordSysValuesOf(IUnknown* object)
{
    const auto* system = ourObject<CoordSysObject>(object);
    return system ? &system->values : nullptr;
}

HRESULT createCoordSys(REFIID interfaceId, void** result)
{
    return createDispatchObject<CoordSysObject>(interfaceId, result);
}

HRESULT createDatum(REFIID interfaceId, void** result)
{
    return createDispatchObject<DatumObject>(interfaceId, result);
}

HRESULT createAffine(REFIID interfaceId, void** result)
{
    return createDispatchObject<AffineObject>(interfaceId, result);
}

} // namespace zentyr::map
