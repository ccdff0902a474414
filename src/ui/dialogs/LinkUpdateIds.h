// The controls of the link update's progress window. Plain macros, because the resource compiler reads them too; the
// code names them through `link_update_ids`.
#pragma once

#define linkUpdateText 17240
#define linkUpdateMeter 17241

#ifndef RC_INVOKED
namespace zentyr::ui::link_update_ids {
inline constexpr int textLine = linkUpdateText;
inline constexpr int meter = linkUpdateMeter;
} // namespace zentyr::ui::link_update_ids
#endif
