// WorkbookPictures keeps the pictures of an 8.0 workbook and writes them as the format's drawing records: each
// different picture once, as a device-independent bitmap in the workbook's picture store (its drawing group, among the
// workbook's own records), and each sheet's pictures as picture shapes of that sheet's drawing, each anchored at its
// cells and naming its picture in the store, each followed by the object record that makes it a picture object.
//
// The versions before 8.0 keep no drawing records, and Workbook adds no pictures to them. A sheet's anchors are kept
// until the sheet ends. The store's pictures go, as they come, to a SpillFile of their own, and are read back from it
// into the workbook's records at its end, so that a report of a different picture on every record takes no more
// memory than one of a single picture: memory holds only each picture's place in the file, its hash and the number of
// its shapes, and the bytes of the last picture taken, which a picture that comes again on the next record is
// compared with first. A picture that comes again takes no more room.
//
//     WorkbookPictures pictures;                       // the store's file in the system's temporary folder
//     pictures.add({1, 0, 4, 0, 3, 512, 9, 0}, dib);   // on the sheet being written
//     pictures.sheetRecords(out);                      // as the sheet ends, before its window
//     pictures.groupRecords(write);                    // among the workbook's records, groupRecordsSize() bytes
#pragma once

#include "companions/export/xls/SpillFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

/// Why a picture was not taken: the sheet or the store is full, or the store's file cannot be made, written or read
/// (`WorkbookPictures::error` says why).
enum class PictureRefusal { none, sheetFull, storeFull, storeFailed };

class WorkbookPictures
{
public:
    /// The most different pictures that the store's head can count.
    static constexpr std::size_t storeLimit = 4095;

    /// The store's file is made in `folder` (the system's temporary folder when it is empty, as it is at first) at
    /// the first picture.
    void useFolder(std::wstring folder) { m_folder = std::move(folder); }

    /// A picture on the current sheet, from a packed device-independent bitmap (its information header, colours and
    /// bits). Refused when the sheet holds as many pictures as its objects can number, when the picture is new and
    /// the store holds as many as it can count, or when the store's file fails.
    PictureRefusal add(const PictureAnchor& anchor, std::span<const std::byte> dib);
    /// The drawing of the current sheet's pictures, none when it has none; the next sheet starts empty.
    void sheetRecords(std::string& out);
    /// The workbook's picture store and the list of the sheets' drawings, through `write` in pieces; none when no
    /// sheet has a picture. False when `write` refuses or the store's file cannot be read (with `error`).
    bool groupRecords(const std::function<bool(std::string_view)>& write);
    /// The bytes that `groupRecords` writes.
    std::uint64_t groupRecordsSize() const;

    /// The system's reason for the store's file's last failure.
    const std::wstring& error() const { return m_store.error(); }

private:
    struct Shape
    {
        PictureAnchor anchor;
        std::uint32_t blip = 0; ///< from 1, in the store
    };
    /// A picture of the store: where its bytes lie in the store's file.
    struct Blip
    {
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
        std::size_t hash = 0;
        std::uint32_t references = 0;
    };
    /// A sheet's drawing and the clusters of shape ids that it takes, each of `shapesPerCluster` ids.
    struct Drawing
    {
        std::uint32_t id = 0;
        std::uint32_t firstCluster = 0;
        std::uint32_t shapes = 0; ///< the group's shape and the pictures
    };

    bool sameBytes(const Blip& blip, std::span<const std::byte> dib, bool& same);
    std::string groupHead() const;
    std::uint64_t storeSize() const;

    std::wstring m_folder;
    SpillFile m_store;
    bool m_storeOpen = false;
    std::vector<Blip> m_blips;
    /// The store's pictures by a hash of their bytes, for the ones that come again.
    std::unordered_multimap<std::size_t, std::uint32_t> m_blipsByHash;
    /// The last picture taken, and its place in the store from 1.
    std::vector<std::byte> m_recent;
    std::uint32_t m_recentBlip = 0;
    std::vector<Shape> m_shapes;
    std::vector<Drawing> m_drawings;
    std::uint32_t m_clusters = 0;
};

} // namespace zentyr
