/*
 * Finds the size of a sheet in twips, either from a paper code or from a printer's DEVMODE. The
 * codes index a table that is worked out at compile time. getPaperSizeOfSettings starts from
 * letter and lets the code, then an explicit width and length, and lastly the orientation change
 * it, so the order of those steps decides which setting wins.
 */
#include "support/drawing/PaperSheets.h"

#include <iterator>
#include <utility>

namespace zentyr {
namespace {

// Settings measure in tenths of a millimetre.
constexpr int tenthsPerCentimetre = 100;
constexpr int millimetresPerCentimetre = 10;

// The cast cuts off any fraction of a twip: 8.5 inches give exactly 12240, while 11.69 inches come
// to 16833.6 and give 16833.
constexpr TwipsSize inches(double width, double height)
{
    return {static_cast<Twips>(width * twipsPerInch), static_cast<Twips>(height * twipsPerInch)};
}

// Multiplies before dividing, so that whole-number arithmetic loses less than one twip. For 210 by
// 297 that is 119070 / 10 = 11907 and 168399 / 10 = 16839.
constexpr TwipsSize millimetres(int width, int height)
{
    return {width * twipsPerCentimetre / millimetresPerCentimetre,
            height * twipsPerCentimetre / millimetresPerCentimetre};
}

/// By paper code.
constexpr TwipsSize paperSizes[] = {
    inches(8.5, 11),       inches(8.5, 11), // DMPAPER_LETTER
    inches(8.5, 11),                        // DMPAPER_LETTERSMALL
    inches(11, 17),                         // DMPAPER_TABLOID
    inches(17, 11),                         // DMPAPER_LEDGER
    inches(8.5, 14),                        // DMPAPER_LEGAL
    inches(5.5, 8.5),                       // DMPAPER_STATEMENT
    inches(7.25, 10.5),                     // DMPAPER_EXECUTIVE
    millimetres(297, 420),                  // DMPAPER_A3
    millimetres(210, 297),                  // DMPAPER_A4
    millimetres(210, 297),                  // DMPAPER_A4SMALL
    millimetres(148, 210),                  // DMPAPER_A5
    millimetres(250, 354),                  // DMPAPER_B4
    millimetres(182, 257),                  // DMPAPER_B5
    inches(8.5, 13),                        // DMPAPER_FOLIO
    millimetres(215, 275),                  // DMPAPER_QUARTO
    inches(10, 14),                         // DMPAPER_10X14
    inches(11, 17),                         // DMPAPER_11X17
    inches(8.5, 11),                        // DMPAPER_NOTE
    inches(3.875, 8.875),                   // DMPAPER_ENV_9
    inches(4.125, 9.5),                     // DMPAPER_ENV_10
    inches(4.5, 10.375),                    // DMPAPER_ENV_11
    inches(4.75, 11),                       // DMPAPER_ENV_12
    inches(5, 11.5),                        // DMPAPER_ENV_14
    inches(17, 22),                         // DMPAPER_CSHEET
    inches(22, 34),                         // DMPAPER_DSHEET
    inches(34, 44),                         // DMPAPER_ESHEET
    millimetres(110, 220),                  // DMPAPER_ENV_DL
    millimetres(162, 229),                  // DMPAPER_ENV_C5
    millimetres(324, 458),                  // DMPAPER_ENV_C3
    millimetres(229, 324),                  // DMPAPER_ENV_C4
    millimetres(114, 162),                  // DMPAPER_ENV_C6
    millimetres(114, 229),                  // DMPAPER_ENV_C65
    millimetres(250, 353),                  // DMPAPER_ENV_B4
    millimetres(176, 250),                  // DMPAPER_ENV_B5
    millimetres(176, 125),                  // DMPAPER_ENV_B6
    millimetres(110, 230),                  // DMPAPER_ENV_ITALY
    inches(3.875, 7.5),                     // DMPAPER_ENV_MONARCH
    inches(3.625, 6.5),                     // DMPAPER_ENV_PERSONAL
    inches(14.875, 11),                     // DMPAPER_FANFOLD_US
    inches(8.5, 12),                        // DMPAPER_FANFOLD_STD_GERMAN
    inches(8.5, 13),                        // DMPAPER_FANFOLD_LGL_GERMAN
    millimetres(250, 353),                  // DMPAPER_ISO_B4
    millimetres(100, 148),                  // DMPAPER_JAPANESE_POSTCARD
    inches(9, 11),                          // DMPAPER_9X11
    inches(10, 11),                         // DMPAPER_10X11
    inches(15, 11),                         // DMPAPER_15X11
    millimetres(220, 220),                  // DMPAPER_ENV_INVITE
    inches(8.5, 11),                        // DMPAPER_RESERVED_48
    inches(8.5, 11),                        // DMPAPER_RESERVED_49
    inches(9.5, 12),                        // DMPAPER_LETTER_EXTRA
    inches(9.5, 15),                        // DMPAPER_LEGAL_EXTRA
    inches(11.69, 18),                      // DMPAPER_TABLOID_EXTRA
    inches(9.27, 12.69),                    // DMPAPER_A4_EXTRA
    inches(8.5, 11),                        // DMPAPER_LETTER_TRANSVERSE
    millimetres(210, 297),                  // DMPAPER_A4_TRANSVERSE
    inches(9.5, 12),                        // DMPAPER_LETTER_EXTRA_TRANSVERSE
    millimetres(227, 356),                  // DMPAPER_A_PLUS
    millimetres(305, 487),                  // DMPAPER_B_PLUS
    inches(8.5, 12.69),                     // DMPAPER_LETTER_PLUS
    millimetres(210, 330),                  // DMPAPER_A4_PLUS
    millimetres(148, 210),                  // DMPAPER_A5_TRANSVERSE
    millimetres(182, 257),                  // DMPAPER_B5_TRANSVERSE
    millimetres(322, 445),                  // DMPAPER_A3_EXTRA
    millimetres(174, 235),                  // DMPAPER_A5_EXTRA
    millimetres(201, 276),                  // DMPAPER_B5_EXTRA
    millimetres(420, 594),                  // DMPAPER_A2
    millimetres(297, 420),                  // DMPAPER_A3_TRANSVERSE
    millimetres(322, 445),                  // DMPAPER_A3_EXTRA_TRANSVERSE
};
// The paper code is the index, so code 0, which names no paper, needs a row too, and that is the
// extra one here. The check catches a row that is missing or added, but not two that have changed
// places; the order has to follow the codes.
static_assert(std::size(paperSizes) == DMPAPER_A3_EXTRA_TRANSVERSE + 1);

} // namespace

// Gives nothing for a code outside the table, so that the caller can choose its own fallback. Code
// 0 lies inside it and gives letter. std::ssize is signed, which lets it be compared with the int
// directly.
std::optional<TwipsSize> getStandardPaperSize(int code)
{
    if (code < 0 || code >= std::ssize(paperSizes))
        return std::nullopt;
    return paperSizes[code];
}

// The fields of a DEVMODE count only where dmFields has their flag, so each is tested before it is
// read. A4 in landscape, for example, starts as 12240 by 15840, becomes 11907 by 16839 through its
// code, and ends as 16839 by 11907.
TwipsSize getPaperSizeOfSettings(const DEVMODEW* settings)
{
    TwipsSize size = paperSizes[DMPAPER_LETTER];
    if (!settings)
        return size;

    // A code that the table does not hold, such as DMPAPER_USER, leaves letter in place; the
    // explicit width and length below can still replace it.
    if ((settings->dmFields & DM_PAPERSIZE))
        size = getStandardPaperSize(settings->dmPaperSize).value_or(size);
    // Width and length are taken separately, so settings that give only one of them keep the other
    // side of the coded sheet. Zero or a negative value counts as not given. A width of 2100
    // tenths of a millimetre becomes 2100 * 567 / 100 = 11907 twips, the same as the table has for
    // A4.
    if ((settings->dmFields & DM_PAPERWIDTH) && settings->dmPaperWidth > 0)
        size.width = settings->dmPaperWidth * twipsPerCentimetre / tenthsPerCentimetre;
    if ((settings->dmFields & DM_PAPERLENGTH) && settings->dmPaperLength > 0)
        size.height = settings->dmPaperLength * twipsPerCentimetre / tenthsPerCentimetre;
    // Comes last, because the size up to here is that of the unturned sheet and explicit measures
    // must be turned along with coded ones. The sides are exchanged whichever is longer, so a
    // ledger sheet of 17 by 11 inches becomes 11 by 17.
    if ((settings->dmFields & DM_ORIENTATION) && settings->dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(size.width, size.height);
    return size;
}

} // namespace zentyr
