// The control's coordinate systems, datums and affine transforms, as hosts set them (coordinate system method 15,
// datum method 14, affine method 8) and read them back by property, and the chooser in which a user picks one of the
// systems that the control knows (coordinate system method 16).
//
// The control draws every layer in degrees of longitude and latitude. The display and numeric systems that a host
// sets on the control (its properties 30 and 31) are kept and handed back as they were set, so that a host can
// remember a user's choice with its map and give it to the control again.
//
//     Coordinate system: 1 kind; 2 datum; 3 units; 4 bounds (a rectangle); 5 to 13 parameters; 14 affine transform;
//                        15 set (kind, datum, units, parameters 5 to 13, bounds, affine); 16 choose (two optional
//                        arguments, unused) -> true when the user chose a system.
//     Datum:             1 kind; 2 to 9 values; 14 set (kind, values 2 to 9).
//     Affine transform:  1 units; 2 to 7 values; 8 set (units, values 2 to 7).
#pragma once

#include "companions/map/MapLayer.h"
#include "framework/ComPtr.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>

namespace zentyr::map {

struct MapDatum
{
    std::int32_t kind = 0;
    std::array<double, 8> values{};

    bool operator==(const MapDatum&) const = default;
};

struct MapAffine
{
    std::int32_t units = 0;
    std::array<double, 6> values{};

    bool operator==(const MapAffine&) const = default;
};

struct MapCoordSysValues
{
    std::int32_t kind = 0;
    MapDatum datum;
    std::int32_t units = 0;
    std::array<double, 9> parameters{};
    MapBounds bounds;
    MapAffine affine;

    bool operator==(const MapCoordSysValues& other) const;
};

/// A system that the chooser offers, by the name that it shows.
struct KnownCoordSys
{
    const wchar_t* name;
    MapCoordSysValues values;
};

/// The systems that the chooser lists, the one that a new control shows first.
std::span<const KnownCoordSys> knownCoordSystems();

/// A coordinate-system object that holds a copy of the values.
ComPtr<IDispatch> makeCoordSysObject(const MapCoordSysValues& values);
/// The values of a coordinate-system object of this module; null for any other object.
const MapCoordSysValues* coordSysValuesOf(IUnknown* object);

HRESULT createCoordSys(REFIID interfaceId, void** result);
HRESULT createDatum(REFIID interfaceId, void** result);
HRESULT createAffine(REFIID interfaceId, void** result);

/// Shows the chooser with the known system that matches `chosen` selected; true, with `chosen` set to the user's
/// pick, when the user confirms one. False when the user cancels or no window can be shown.
bool runCoordSysChooser(HWND owner, MapCoordSysValues& chosen);

} // namespace zentyr::map
