// WorkbookPictures keeps the pictures of an 8.0 workbook and writes them as the format's drawing records: each
// different picture once, as a device-independent bitmap in the workbook's picture store (its drawing group, among the
// workbook's own records), and each sheet's pictures as picture shapes of that sheet's drawing, each anchored at its
// cells and naming its picture in the store, each followed by the object record that makes it a picture object.
//
// The versions before 8.0 keep no drawing records, and Workbook adds no pictures to them. A sheet's anchors are kept
// until the sheet ends; the store until the workbook ends, a picture that comes again taking no more room.
//
//     WorkbookPictures pictures;
//     pictures.add({1, 0, 4, 0, 3, 512, 9, 0}, dib);   // on the sheet being written
//     pictures.sheetRecords(out);                      // as the sheet ends, before its window
//     pictures.groupRecords(out);                      // among the workbook's records
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentyr {

/// Where a picture lies on its sheet: its top left and bottom right corners, each a cell and an offset into it (across
/// in 1/1024 of the column's width, down in 1/256 of the row's height).
struct PictureAnchor
{
    std::uint16_t firstColumn = 0, firstColumnOffset = 0;
    std::uint16_t firstRow = 0, firstRowOffset = 0;
    std::uint16_t lastColumn = 0, lastColumnOffset = 0;
    std::uint16_t lastRow = 0, lastRowOffset = 0;
};

/// Why a picture was not taken.
enum class PictureRefusal { none, sheetFull, storeFull };

class WorkbookPictures
{
public:
    /// The most different pictures that the store's head can count.
    static constexpr std::size_t storeLimit = 4095;

    /// A picture on the current sheet, from a packed device-independent bitmap (its information header, colours and
    /// bits). Refused when the sheet holds as many pictures as its objects can number, or when the picture is new and
    /// the store holds as many as it can count.
    PictureRefusal add(const PictureAnchor& anchor, std::span<const std::byte> dib);
    /// The drawing of the current sheet's pictures, none when it has none; the next sheet starts empty.
    void sheetRecords(std::string& out);
    /// The workbook's picture store and the list of the sheets' drawings; none when no sheet has a picture.
    void groupRecords(std::string& out) const;

private:
    struct Shape
    {
        PictureAnchor anchor;
        std::uint32_t blip = 0; ///< from 1, in the store
    };
    struct Blip
    {
        std::vector<std::byte> dib;
        std::uint32_t references = 0;
    };
    /// A sheet's drawing and the clusters of shape ids that it takes, each of `shapesPerCluster` ids.
    struct Drawing
    {
        std::uint32_t id = 0;
        std::uint32_t firstCluster = 0;
        std::uint32_t shapes = 0; ///< the group's shape and the pictures
    };

    std::vector<Blip> m_blips;
    /// The store's pictures by a hash of their bytes, for the ones that come again.
    std::unordered_multimap<std::size_t, std::uint32_t> m_blipsByHash;
    std::vector<Shape> m_shapes;
    std::vector<Drawing> m_drawings;
    std::uint32_t m_clusters = 0;
};

} // namespace zentyr
