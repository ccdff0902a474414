// The pictures of the formula workshop's tree. Plain macros, because the resource compiler reads them too.
#pragma once

#define workshopImagesPicture 16911
#define workshopStatePicture 16970

#ifndef RC_INVOKED
namespace zentyr::ui {
/// The strip's pictures are sixteen pixels square; the state pictures six pixels wide.
inline constexpr int workshopImageSize = 16;
inline constexpr int workshopImagesGrowBy = 1;
inline constexpr int workshopStateImageWidth = 6;
inline constexpr int workshopStateImagesGrowBy = 1;
} // namespace zentyr::ui
#endif
