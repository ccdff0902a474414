/*
 * Keeps a map's view and its layers, found by name, and stores them in two forms: framed records
 * in a stream and a bare run of values in an archive. The two hold the same values in different
 * orders: the records put the layers before the view and the archive puts them after it, and the
 * view's bounds are ordered differently too. Writer and reader of one form have to be changed
 * together. Both readers fill a separate geoset and move it into this one at the end, so a failed
 * read leaves the present contents alone.
 */
#include "model/map/DSGeoset.h"

#include "model/map/MapRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

/// The orders in which record 75 holds the datum's values and the coordinate system's.
constexpr int storedDatumOrder[] = {9, 5, 6, 7, 8, 2, 3, 4};
// Property 9 is absent because it is stored by itself, ahead of the bounds. The archive form uses
// these two orders as well, so a change here alters both.
constexpr int storedCsOrder[] = {11, 12, 6, 5, 13, 10, 7, 8};

} // namespace

// A layer of the same name is destroyed and the new one goes to the end, not into its place:
// putting a new B into A, B, C gives A, C, B. The layer must not be null, as its name is read at
// once. False comes back only when this very object is in the list already.
bool DSGeoset::addOrReplaceLayer(std::unique_ptr<DSMapLayer> layer)
{
    const int found = findLayer(layer->layerName);
    if (found >= 0) {
        // Has to be tested before the erase. Otherwise the object would be destroyed through the
        // list and then added again as a dead pointer.
        if (m_layers[static_cast<std::size_t>(found)].get() == layer.get()) {
            (void)layer.release(); // the list owns it already
            return false;
        }
        m_layers.erase(m_layers.begin() + found);
    }
    m_layers.push_back(std::move(layer));
    return true;
}

// Destroys the layer, so pointers to it are dead afterwards. The layers behind it move up by one
// index.
bool DSGeoset::removeLayer(const std::wstring& name)
{
    const int found = findLayer(name);
    if (found < 0)
        return false;
    m_layers.erase(m_layers.begin() + found);
    return true;
}

// Compares names exactly, case included, and gives the index of the first match or -1.
int DSGeoset::findLayer(const std::wstring& name) const
{
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i]->layerName == name)
            return static_cast<int>(i);
    return -1;
}

Status DSGeoset::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(MapRecord::geoset));
    RETURN_IF_ERROR(stream.writeDouble(zoom));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(centreX)));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(centreY)));
    RETURN_IF_ERROR(stream.writeString(nameText));
    RETURN_IF_ERROR(stream.writeString(extraText));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_layers.size())));
    RETURN_IF_ERROR(stream.writeWord(mainLayer));
    RETURN_IF_ERROR(stream.endRecord());
    for (const auto& layer : m_layers)
        RETURN_IF_ERROR(layer->writeRecords(stream));

    // A copy that is not const, because csValue and datumValue are the accessors that readRecords
    // writes through, while `view` is const in this method.
    GeosetView stored = view;
    RETURN_IF_ERROR(stream.beginRecord(MapRecord::geosetView));
    for (const double value : stored.affine)
        RETURN_IF_ERROR(stream.writeDouble(value));
    RETURN_IF_ERROR(stream.writeWord(stored.affineUnits));
    RETURN_IF_ERROR(stream.writeDouble(stored.csValue(9)));
    // Both X bounds come first here, then both Y bounds. The archive form goes by corner instead,
    // so the lists must not be exchanged. The cast keeps the bits of negative values, as it does
    // for the centre.
    for (const std::int32_t bound : {stored.boundsX1, stored.boundsX2, stored.boundsY1, stored.boundsY2})
        RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(bound)));
    RETURN_IF_ERROR(stream.writeWord(stored.datumKind));
    for (const int property : storedDatumOrder)
        RETURN_IF_ERROR(stream.writeDouble(stored.datumValue(property)));
    for (const int property : storedCsOrder)
        RETURN_IF_ERROR(stream.writeDouble(stored.csValue(property)));
    RETURN_IF_ERROR(stream.writeWord(stored.csKind));
    RETURN_IF_ERROR(stream.writeWord(stored.csUnits));
    RETURN_IF_ERROR(stream.endRecord());
    // An empty record that marks the end; readRecords insists on finding it.
    RETURN_IF_ERROR(stream.beginRecord(MapRecord::geosetEnd));
    return stream.endRecord();
}

Status DSGeoset::readRecords(CSRecordStream& stream)
{
    // Collects what is read. An early return throws it away and leaves this geoset as it was.
    DSGeoset read;
    std::uint16_t layerCount = 0;
    RETURN_IF_ERROR(stream.openRecord(MapRecord::geoset));
    RETURN_IF_ERROR(stream.readDouble(read.zoom));
    RETURN_IF_ERROR(stream.readLong(read.centreX));
    RETURN_IF_ERROR(stream.readLong(read.centreY));
    RETURN_IF_ERROR(stream.readString(read.nameText));
    RETURN_IF_ERROR(stream.readString(read.extraText));
    RETURN_IF_ERROR(stream.readWord(layerCount));
    RETURN_IF_ERROR(stream.readWord(read.mainLayer));
    RETURN_IF_ERROR(stream.closeRecord());
    // The count comes from the file: each layer is a record that must be there.
    for (std::uint16_t i = 0; i < layerCount; ++i) {
        auto layer = std::make_unique<DSMapLayer>();
        RETURN_IF_ERROR(layer->readRecords(stream));
        // Two stored layers of one name leave just the later one, so the list can end up shorter
        // than the count.
        read.addOrReplaceLayer(std::move(layer));
    }

    GeosetView& view = read.view;
    RETURN_IF_ERROR(stream.openRecord(MapRecord::geosetView));
    for (double& value : view.affine)
        RETURN_IF_ERROR(stream.readDouble(value));
    RETURN_IF_ERROR(stream.readWord(view.affineUnits));
    // csValue gives a reference, so the value is read straight into the view.
    RETURN_IF_ERROR(stream.readDouble(view.csValue(9)));
    for (std::int32_t* bound : {&view.boundsX1, &view.boundsX2, &view.boundsY1, &view.boundsY2})
        RETURN_IF_ERROR(stream.readLong(*bound));
    RETURN_IF_ERROR(stream.readWord(view.datumKind));
    for (const int property : storedDatumOrder)
        RETURN_IF_ERROR(stream.readDouble(view.datumValue(property)));
    for (const int property : storedCsOrder)
        RETURN_IF_ERROR(stream.readDouble(view.csValue(property)));
    RETURN_IF_ERROR(stream.readWord(view.csKind));
    RETURN_IF_ERROR(stream.readWord(view.csUnits));
    RETURN_IF_ERROR(stream.closeRecord());
    // The closing record must be there too before the new contents replace the old. The
    // replacement destroys the former layers, so pointers to them do not outlive a successful
    // read.
    RETURN_IF_ERROR(stream.openRecord(MapRecord::geosetEnd));
    RETURN_IF_ERROR(stream.closeRecord());
    *this = std::move(read);
    return Status::ok;
}

// No record marks where a part begins or ends in this form, so a value is recognised by its place
// alone. A value added or left out here shifts whatever follows unless loadFromArchive does the
// same.
Status DSGeoset::storeToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.writeDouble(zoom));
    RETURN_IF_ERROR(archive.writeLong(centreX));
    RETURN_IF_ERROR(archive.writeLong(centreY));
    RETURN_IF_ERROR(archive.writeString(nameText));
    RETURN_IF_ERROR(archive.writeString(extraText));
    GeosetView stored = view;
    for (const double value : stored.affine)
        RETURN_IF_ERROR(archive.writeDouble(value));
    RETURN_IF_ERROR(archive.writeWord(stored.affineUnits));
    RETURN_IF_ERROR(archive.writeDouble(stored.csValue(9)));
    // Corner by corner: X1, Y1, X2, Y2, unlike the records.
    for (const std::int32_t bound : {stored.boundsX1, stored.boundsY1, stored.boundsX2, stored.boundsY2})
        RETURN_IF_ERROR(archive.writeLong(bound));
    RETURN_IF_ERROR(archive.writeWord(stored.datumKind));
    for (const int property : storedDatumOrder)
        RETURN_IF_ERROR(archive.writeDouble(stored.datumValue(property)));
    for (const int property : storedCsOrder)
        RETURN_IF_ERROR(archive.writeDouble(stored.csValue(property)));
    RETURN_IF_ERROR(archive.writeWord(stored.csKind));
    RETURN_IF_ERROR(archive.writeWord(stored.csUnits));
    // The count stands right before the layers, since the reader needs it to know how many to
    // load.
    RETURN_IF_ERROR(archive.writeWord(static_cast<std::uint16_t>(m_layers.size())));
    for (const auto& layer : m_layers)
        RETURN_IF_ERROR(layer->storeToArchive(archive));
    return archive.writeWord(mainLayer);
}

Status DSGeoset::loadFromArchive(CSArchive& archive)
{
    DSGeoset read;
    RETURN_IF_ERROR(archive.readDouble(read.zoom));
    RETURN_IF_ERROR(archive.readLong(read.centreX));
    RETURN_IF_ERROR(archive.readLong(read.centreY));
    RETURN_IF_ERROR(archive.readString(read.nameText));
    RETURN_IF_ERROR(archive.readString(read.extraText));
    GeosetView& view = read.view;
    for (double& value : view.affine)
        RETURN_IF_ERROR(archive.readDouble(value));
    RETURN_IF_ERROR(archive.readWord(view.affineUnits));
    RETURN_IF_ERROR(archive.readDouble(view.csValue(9)));
    // The same corner order as in storeToArchive.
    for (std::int32_t* bound : {&view.boundsX1, &view.boundsY1, &view.boundsX2, &view.boundsY2})
        RETURN_IF_ERROR(archive.readLong(*bound));
    RETURN_IF_ERROR(archive.readWord(view.datumKind));
    for (const int property : storedDatumOrder)
        RETURN_IF_ERROR(archive.readDouble(view.datumValue(property)));
    for (const int property : storedCsOrder)
        RETURN_IF_ERROR(archive.readDouble(view.csValue(property)));
    RETURN_IF_ERROR(archive.readWord(view.csKind));
    RETURN_IF_ERROR(archive.readWord(view.csUnits));
    std::uint16_t layerCount = 0;
    RETURN_IF_ERROR(archive.readWord(layerCount));
    // Loading ends with an error at the first layer that cannot be read, whatever the count says.
    // As in readRecords, a repeated name replaces the earlier layer.
    for (std::uint16_t i = 0; i < layerCount; ++i) {
        auto layer = std::make_unique<DSMapLayer>();
        RETURN_IF_ERROR(layer->loadFromArchive(archive));
        read.addOrReplaceLayer(std::move(layer));
    }
    // Stored behind the layers here, whereas the record form has it next to their count.
    RETURN_IF_ERROR(archive.readWord(read.mainLayer));
    *this = std::move(read);
    return Status::ok;
}

} // namespace zentyr
