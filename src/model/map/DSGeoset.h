// A map's remembered geography for one instance: its layers in the control's order, which of them carries the theme,
// the view (zoom and centre) and the display coordinate system. A saved map instance (DSMapInstance) keeps one and
// stores it with its own records; an instance that was never drawn keeps an empty one.
//
// Records (version 0x701, big-endian):
//     72  zoom (double); centre x and y (32 each); the name text; the extra text; the layer count (16); the theme's
//         layer (16)
//     74  each layer (DSMapLayer.h)
//     75  the view: affine values 2 to 7 (doubles), the affine units (16), coordinate-system value 9 (double), the
//         bounds X1, X2, Y1, Y2 (32 each), the datum kind (16), datum values 9, 5, 6, 7, 8, 2, 3, 4 (doubles),
//         coordinate-system values 11, 12, 6, 5, 13, 10, 7, 8 (doubles), the coordinate-system kind and units (16)
//     73  nothing
//
//     DSGeoset geoset;
//     RETURN_IF_ERROR(geoset.readRecords(stream)); // a later layer of a name replaces an earlier one
#pragma once

#include "model/map/DSMapLayer.h"

#include <array>
#include <memory>
#include <vector>

namespace zentyr {

/// The display coordinate system, each value named by the property of the control that it mirrors.
struct GeosetView
{
    std::uint16_t csKind = 0;
    std::uint16_t datumKind = 0;
    /// Datum properties 2 to 9.
    std::array<double, 8> datum{};
    std::uint16_t csUnits = 0;
    /// Coordinate-system properties 5 to 13.
    std::array<double, 9> cs{};
    std::int32_t boundsX1 = 0;
    std::int32_t boundsY1 = 0;
    std::int32_t boundsX2 = 0;
    std::int32_t boundsY2 = 0;
    std::uint16_t affineUnits = 0;
    /// Affine properties 2 to 7.
    std::array<double, 6> affine{};

    double& datumValue(int property) { return datum[static_cast<std::size_t>(property - 2)]; }
    double& csValue(int property) { return cs[static_cast<std::size_t>(property - 5)]; }

    bool operator==(const GeosetView&) const = default;
};

class DSGeoset
{
public:
    std::wstring nameText;
    std::wstring extraText;
    double zoom = 0;
    std::uint16_t mainLayer = 0;
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    GeosetView view;

    const std::vector<std::unique_ptr<DSMapLayer>>& layers() const { return m_layers; }
    /// False when that very layer is in the list already; a layer of the same name goes.
    bool addOrReplaceLayer(std::unique_ptr<DSMapLayer> layer);
    void removeAllLayers() { m_layers.clear(); }
    /// Deletes the first layer of the name; false when there is none.
    bool removeLayer(const std::wstring& name);
    /// The first layer of the name; -1 for none.
    int findLayer(const std::wstring& name) const;

    Status writeRecords(CSRecordStream& stream) const;
    /// Reads records 72 to 73 in place of what the geoset held. A layer's failure ends the read.
    Status readRecords(CSRecordStream& stream);
    /// The archive form: zoom, centre, the two texts, the view (its bounds as X1, Y1, X2, Y2), the layers with their
    /// count before them, and the theme's layer.
    Status storeToArchive(CSArchive& archive) const;
    Status loadFromArchive(CSArchive& archive);

private:
    std::vector<std::unique_ptr<DSMapLayer>> m_layers;
};

} // namespace zentyr
