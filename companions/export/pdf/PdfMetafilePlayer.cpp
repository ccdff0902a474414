/*
 * Plays the records of an enhanced metafile onto a cairo context, so that its lines, shapes and
 * text are drawn as such. A Player reads the header to map the frame onto the place, then passes
 * the records in order to record(). Setting records mostly change only the State, and drawing
 * records call applyMatrix to put it into effect. Between recBeginPath and recEndPath shapes
 * gather in cairo's current path; outside, each is painted at once. playsWhole walks the same
 * bytes without drawing, to tell beforehand whether play would leave something out.
 */
#include "companions/export/pdf/PdfMetafilePlayer.h"

#include "companions/export/pdf/PdfPictures.h"

#include <windows.h>

#include <cairo/cairo-win32.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zentyr {
namespace {

// Record types of an enhanced metafile.
enum : std::uint32_t {
    recHeader = 1,
    recPolyBezier = 2,
    recPolygon = 3,
    recPolyline = 4,
    recPolyBezierTo = 5,
    recPolylineTo = 6,
    recPolyPolyline = 7,
    recPolyPolygon = 8,
    recSetWindowExt = 9,
    recSetWindowOrg = 10,
    recSetViewportExt = 11,
    recSetViewportOrg = 12,
    recEof = 14,
    recSetMapMode = 17,
    recSetBkMode = 18,
    recSetPolyFillMode = 19,
    recSetTextAlign = 22,
    recSetTextColour = 24,
    recMoveTo = 27,
    recIntersectClipRect = 30,
    recSaveDc = 33,
    recRestoreDc = 34,
    recSetWorldTransform = 35,
    recModifyWorldTransform = 36,
    recSelectObject = 37,
    recCreatePen = 38,
    recCreateBrush = 39,
    recDeleteObject = 40,
    recEllipse = 42,
    recRectangle = 43,
    recRoundRect = 44,
    recLineTo = 54,
    recBeginPath = 59,
    recEndPath = 60,
    recCloseFigure = 61,
    recFillPath = 62,
    recStrokeAndFillPath = 63,
    recStrokePath = 64,
    recAbortPath = 68,
    recSelectClipPath = 67,
    recExtSelectClipRgn = 75,
    recBitBlt = 76,
    recStretchBlt = 77,
    recStretchDiBits = 81,
    recCreateFont = 82,
    recTextOutW = 84,
    // The types from here to recPolyPolygon16 stand in the same order as their 32-bit forms from
    // recPolyBezier on. polyRecord relies on that to turn one into the other by subtraction.
    recPolyBezier16 = 85,
    recPolygon16 = 86,
    recPolyline16 = 87,
    recPolyBezierTo16 = 88,
    recPolylineTo16 = 89,
    recPolyPolyline16 = 90,
    recPolyPolygon16 = 91,
    recExtCreatePen = 95,
};

// Compared with the four bytes at offset 40 of the header, read as a little-endian number.
constexpr std::uint32_t headerSignature = 0x464D4520;

// `style` keeps the whole style word, from which stroke takes the dash, cap and join. `width` is
// in logical units and counts only for a pen that is not cosmetic and is wider than 1.
struct Pen
{
    bool none = false;
    bool cosmetic = true;
    double width = 1;
    std::uint32_t colour = 0;
    std::uint32_t style = 0;
};

struct Brush
{
    bool none = false;
    std::uint32_t colour = 0xFFFFFF;
};

using Object = std::variant<Pen, Brush, LOGFONTW>;

// Everything that recSaveDc keeps apart from the clip, which cairo_save keeps. The pen, brush and
// font are copies, so deleting an object from the table does not disturb one that is selected.
struct State
{
    cairo_matrix_t world{1, 0, 0, 1, 0, 0};
    std::uint32_t mapMode = MM_TEXT;
    double windowX = 0, windowY = 0, windowWidth = 1, windowHeight = 1;
    double viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
    Pen pen;
    Brush brush;
    LOGFONTW font{};
    std::uint32_t textColour = 0;
    std::uint32_t textAlign = 0;
    std::uint32_t fillMode = ALTERNATE;
    // The current position in logical units. Move and line records, the poly records that start
    // from the pen, and text with TA_UPDATECP change it; plain polylines and polygons leave it
    // alone.
    double penX = 0, penY = 0;
};

// Gives nothing for an index that is not listed here, and selectObject then keeps what was
// selected.
std::optional<Object> stockObject(std::uint32_t index)
{
    switch (index) {
    case WHITE_BRUSH: return Brush{false, 0xFFFFFF};
    case LTGRAY_BRUSH: return Brush{false, 0xC0C0C0};
    case GRAY_BRUSH: return Brush{false, 0x808080};
    case DKGRAY_BRUSH: return Brush{false, 0x404040};
    case BLACK_BRUSH: return Brush{false, 0};
    case NULL_BRUSH: return Brush{true, 0};
    case WHITE_PEN: return Pen{false, true, 1, 0xFFFFFF, 0};
    case BLACK_PEN: return Pen{false, true, 1, 0, 0};
    case NULL_PEN: return Pen{true, true, 1, 0, PS_NULL};
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
        LOGFONTW font{};
        // A negative height asks for the em itself, so text() takes this as an em of 13 without
        // scaling it down.
        font.lfHeight = -13;
        font.lfWeight = FW_NORMAL;
        std::wcscpy(font.lfFaceName, L"Arial");
        return font;
    }
    default: return std::nullopt;
    }
}

// The colour has red in its lowest byte and blue in its third: 0xFF8000 is red 0, green 128, blue
// 255. The top byte is ignored.
void setColour(cairo_t* cairo, std::uint32_t colour)
{
    cairo_set_source_rgb(cairo, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

std::string utf8Of(const std::u16string& text)
{
    if (text.empty())
        return {};
    // wchar_t has 16 bits on Windows, so the UTF-16 units can be handed over as they are.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    // The first call only measures; the second fills a string of exactly that size. A failed
    // measurement gives an empty string, and text() then draws nothing.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

// Plays one metafile once: the state, the saved levels and the object table start fresh in each
// Player and are not reset by play. It holds a view of the bytes and borrows the cairo context.
class Player
{
public:
    Player(cairo_t* cairo, std::span<const std::byte> bytes, const PdfMetafilePlayer::Place& place)
        : m_cairo(cairo), m_bytes(bytes), m_place(place)
    {}

    bool play();

private:
    // Copies with memcpy because the bytes need not be aligned for T. A field that does not lie
    // wholly within the current record leaves `value` untouched. The offset is checked first so
    // that the subtraction cannot wrap.
    template <typename T>
    bool read(std::size_t offset, T& value) const
    {
        if (offset > m_record.size() || m_record.size() - offset < sizeof(T))
            return false;
        std::memcpy(&value, m_record.data() + offset, sizeof(T));
        return true;
    }
    // A field missing from a short record reads as 0, so callers can take fixed offsets without
    // checking the record's size.
    std::uint32_t u32(std::size_t offset) const
    {
        std::uint32_t value = 0;
        read(offset, value);
        return value;
    }
    std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

    bool header();
    void record(std::uint32_t type);
    void applyMatrix();
    void clipToPlace();
    void resetClip();

    /// The points of a poly record: `count` of them at `offset`, 16- or 32-bit.
    bool points(std::size_t offset, std::uint32_t count, bool small, std::vector<std::pair<double, double>>& out) const;
    void polyRecord(std::uint32_t type);
    void polyPolyRecord(bool small, bool closed);
    void addPoly(const std::vector<std::pair<double, double>>& pts, bool closed, bool bezier, bool fromPen);
    /// Outside a path, a shape is filled with the brush (when closed) and outlined with the pen.
    void finishShape(bool closed);
    void fill(bool preserve);
    void stroke(bool preserve);
    void text();
    void blit(std::uint32_t type);
    void selectObject(std::uint32_t index);

    cairo_t* m_cairo;
    std::span<const std::byte> m_bytes;
    // The record being played, with its type and size words, so that its own fields start at
    // offset 8.
    std::span<const std::byte> m_record;
    PdfMetafilePlayer::Place m_place;
    // Maps pixels of the reference device onto the place. It is set once by header() and is the
    // last step of each matrix that applyMatrix makes.
    cairo_matrix_t m_base{1, 0, 0, 1, 0, 0};
    State m_state;
    // Grows and shrinks in step with cairo's own stack of saved states: each push goes with a
    // cairo_save and each pop with a cairo_restore.
    std::vector<State> m_saved;
    // Pens, brushes and fonts by the index that the metafile gave them. The table is not part of
    // State, so restoring a saved level neither brings back nor removes an object.
    std::map<std::uint32_t, Object> m_objects;
    bool m_inPath = false;
};

// Checks the fixed part of the header and derives m_base from it. False means that nothing has
// been drawn and the context has not been touched.
bool Player::header()
{
    if (m_bytes.size() < 88)
        return false;
    m_record = m_bytes.subspan(0, 88);
    if (u32(0) != recHeader || u32(40) != headerSignature)
        return false;
    const double boundsLeft = i32(8), boundsTop = i32(12), boundsRight = i32(16), boundsBottom = i32(20);
    double left = i32(24), top = i32(28), right = i32(32), bottom = i32(36);
    const double devicePixelsX = i32(72), devicePixelsY = i32(76);
    const double deviceMillimetresX = i32(80), deviceMillimetresY = i32(84);
    // The frame is in hundredths of a millimetre of the reference device; the records, in its pixels.
    if (devicePixelsX > 0 && devicePixelsY > 0 && deviceMillimetresX > 0 && deviceMillimetresY > 0 && right > left &&
        bottom > top) {
        // Pixels for each hundredth of a millimetre. A device of 1920 pixels over 480 mm gives
        // 1920 / 48000 = 0.04, so a frame 10000 wide, which is 100 mm, becomes 400 pixels.
        const double perX = devicePixelsX / (deviceMillimetresX * 100),
                     perY = devicePixelsY / (deviceMillimetresY * 100);
        left *= perX;
        right *= perX;
        top *= perY;
        bottom *= perY;
    } else {
        left = boundsLeft;
        top = boundsTop;
        // The bounds include their last pixel, so the width is one more than the difference:
        // bounds from 0 to 99 cover 100 pixels.
        right = boundsRight + 1;
        bottom = boundsBottom + 1;
    }
    if (!(right > left && bottom > top) || m_place.width <= 0 || m_place.height <= 0)
        return false;
    // Cairo applies the step added last first: a point is moved by the frame's corner, then
    // scaled, then moved to the place. With a frame from 100 to 500 and a place 200 wide at 50, x
    // = 300 becomes (300 - 100) * 0.5 + 50 = 150.
    cairo_matrix_init_translate(&m_base, m_place.x, m_place.y);
    cairo_matrix_scale(&m_base, m_place.width / (right - left), m_place.height / (bottom - top));
    cairo_matrix_translate(&m_base, -left, -top);
    m_state.font = std::get<LOGFONTW>(*stockObject(SYSTEM_FONT));
    return true;
}

// False only when the header is refused. Damage further on ends the loop, and what was drawn
// before it stays and counts as played.
bool Player::play()
{
    if (!header())
        return false;
    cairo_save(m_cairo);
    clipToPlace();
    cairo_new_path(m_cairo);
    std::size_t offset = 0;
    while (offset + 8 <= m_bytes.size()) {
        std::uint32_t type = 0, size = 0;
        std::memcpy(&type, m_bytes.data() + offset, 4);
        std::memcpy(&size, m_bytes.data() + offset + 4, 4);
        // A size under 8 could not hold its own type and size words, and a size of 0 would keep
        // the loop at the same offset for good.
        if (size < 8 || size % 4 != 0 || size > m_bytes.size() - offset)
            break;
        m_record = m_bytes.subspan(offset, size);
        if (type == recEof)
            break;
        record(type);
        offset += size;
    }
    // A metafile may end with levels still saved. They are undone here so that the last
    // cairo_restore meets the cairo_save at the start of play and the caller gets its own state
    // back.
    while (!m_saved.empty()) {
        cairo_restore(m_cairo);
        m_saved.pop_back();
    }
    cairo_new_path(m_cairo);
    cairo_restore(m_cairo);
    return true;
}

// Called by the drawing records rather than by those that change the mapping, so any number of
// changes in between costs nothing. cairo_set_matrix replaces the matrix, so the one that the
// caller had set plays no part in where things land.
void Player::applyMatrix()
{
    // World space, then the window's mapping onto the viewport, then the frame's onto the place.
    cairo_matrix_t mapping{1, 0, 0, 1, 0, 0};
    if ((m_state.mapMode == MM_ANISOTROPIC || m_state.mapMode == MM_ISOTROPIC) && m_state.windowWidth != 0 &&
        m_state.windowHeight != 0) {
        double scaleX = m_state.viewportWidth / m_state.windowWidth;
        double scaleY = m_state.viewportHeight / m_state.windowHeight;
        if (m_state.mapMode == MM_ISOTROPIC) {
            // An isotropic mapping takes the smaller of the two scales for both axes, and each
            // axis keeps its own direction: 0.5 and -0.2 become 0.2 and -0.2.
            const double scale = std::min(std::abs(scaleX), std::abs(scaleY));
            scaleX = std::copysign(scale, scaleX);
            scaleY = std::copysign(scale, scaleY);
        }
        // The offset makes the window's origin land on the viewport's. With a scale of 0.2, a
        // window origin of 100 and a viewport origin of 50 it is 50 - 100 * 0.2 = 30, and x = 100
        // gives 20 + 30 = 50.
        cairo_matrix_init(&mapping, scaleX, 0, 0, scaleY, m_state.viewportX - m_state.windowX * scaleX,
                          m_state.viewportY - m_state.windowY * scaleY);
    }
    cairo_matrix_t logical, whole;
    cairo_matrix_multiply(&logical, &m_state.world, &mapping);
    cairo_matrix_multiply(&whole, &logical, &m_base);
    // The inversion serves only as a test, and it overwrites `logical`, so `whole` has to be
    // computed before it. Setting a matrix without an inverse would put the cairo context into an
    // error state that it does not leave.
    if (cairo_matrix_invert(&logical) != CAIRO_STATUS_SUCCESS)
        return; // a degenerate transform draws nothing sensible; the last sound one stays
    cairo_set_matrix(m_cairo, &whole);
}

// The place is in the surface's own units, so the rectangle is added under the identity matrix.
// Cairo's path is not part of its saved state, so the rectangle is still there after the restore
// and is what cairo_clip takes. Any path under construction is lost.
void Player::clipToPlace()
{
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, m_place.x, m_place.y, m_place.width, m_place.height);
    cairo_restore(m_cairo);
    cairo_clip(m_cairo);
}

void Player::resetClip()
{
    // The path being built survives the clip's reset.
    cairo_path_t* path = cairo_copy_path(m_cairo);
    // Cairo can only narrow a clip or drop it altogether. After dropping it, the place has to be
    // clipped to again, or later records could draw outside it.
    cairo_reset_clip(m_cairo);
    clipToPlace();
    cairo_new_path(m_cairo);
    if (path) {
        cairo_save(m_cairo);
        cairo_identity_matrix(m_cairo);
        cairo_append_path(m_cairo, path);
        cairo_restore(m_cairo);
        cairo_path_destroy(path);
    }
}

// False, with `out` unchanged, when the record cannot hold that many points.
bool Player::points(std::size_t offset, std::uint32_t count, bool small,
                    std::vector<std::pair<double, double>>& out) const
{
    const std::size_t each = small ? 4 : 8;
    // Dividing the room left avoids a product that could overflow. A 44-byte record with small
    // points from offset 28 has room for (44 - 28) / 4 = 4 of them.
    if (offset > m_record.size() || count > (m_record.size() - offset) / each)
        return false;
    out.clear();
    out.reserve(count);
    for (std::uint32_t at = 0; at < count; ++at) {
        const std::size_t place = offset + at * each;
        if (small) {
            std::int16_t x = 0, y = 0;
            read(place, x);
            read(place + 2, y);
            out.emplace_back(x, y);
        } else {
            out.emplace_back(i32(place), i32(place + 4));
        }
    }
    return true;
}

// Adds one figure to cairo's path and paints nothing. With `fromPen` the figure starts at the pen
// and every point is a further one; otherwise the first point is the start.
void Player::addPoly(const std::vector<std::pair<double, double>>& pts, bool closed, bool bezier, bool fromPen)
{
    std::size_t at = 0;
    if (fromPen)
        cairo_move_to(m_cairo, m_state.penX, m_state.penY);
    else if (!pts.empty())
        cairo_move_to(m_cairo, pts[at].first, pts[at].second), ++at;
    if (bezier) {
        // Each curve takes two control points and an end point. Seven points without the pen are a
        // start and two curves; an eighth would be left over and draw nothing.
        for (; at + 3 <= pts.size(); at += 3)
            cairo_curve_to(m_cairo, pts[at].first, pts[at].second, pts[at + 1].first, pts[at + 1].second,
                           pts[at + 2].first, pts[at + 2].second);
    } else {
        for (; at < pts.size(); ++at)
            cairo_line_to(m_cairo, pts[at].first, pts[at].second);
    }
    if (closed)
        cairo_close_path(m_cairo);
    if (fromPen && !pts.empty()) {
        m_state.penX = pts.back().first;
        m_state.penY = pts.back().second;
    }
}

// `preserve` keeps the path for the outline that is to follow. Without it the path is used up even
// when the brush is empty, so that it cannot leak into the next shape.
void Player::fill(bool preserve)
{
    if (m_state.brush.none) {
        if (!preserve)
            cairo_new_path(m_cairo);
        return;
    }
    setColour(m_cairo, m_state.brush.colour);
    cairo_set_fill_rule(m_cairo, m_state.fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    preserve ? cairo_fill_preserve(m_cairo) : cairo_fill(m_cairo);
}

void Player::stroke(bool preserve)
{
    const Pen& pen = m_state.pen;
    if (pen.none || (pen.style & PS_STYLE_MASK) == PS_NULL) {
        if (!preserve)
            cairo_new_path(m_cairo);
        return;
    }
    cairo_save(m_cairo);
    setColour(m_cairo, pen.colour);
    // A cosmetic pen is one pixel of the reference device whatever the transform; a geometric one, logical units.
    if (pen.cosmetic || pen.width <= 1) {
        // Cairo has already transformed the path's points, so changing the matrix here affects the
        // line's width and dashes but not the shape. Under m_base a width of 1 is one reference
        // pixel, whatever the world and window mappings are.
        cairo_set_matrix(m_cairo, &m_base);
        cairo_set_line_width(m_cairo, 1);
    } else {
        cairo_set_line_width(m_cairo, pen.width);
    }
    const std::uint32_t cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
    // Round is the style word's zero value for both caps and joins, so a pen that names neither
    // gets round ones.
    cairo_set_line_cap(m_cairo, cap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                                : cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                          : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_cairo, join == PS_JOIN_MITER   ? CAIRO_LINE_JOIN_MITER
                                 : join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_ROUND);
    // Dashes are measured in line widths, in the same units as the width set above: a dashed pen 4
    // wide draws 12 and leaves 4.
    const double unit = cairo_get_line_width(m_cairo);
    const double dash[] = {3 * unit, unit}, dot[] = {unit, unit}, dashDot[] = {3 * unit, unit, unit, unit},
                 dashDotDot[] = {3 * unit, unit, unit, unit, unit, unit};
    switch (pen.style & PS_STYLE_MASK) {
    case PS_DASH: cairo_set_dash(m_cairo, dash, 2, 0); break;
    case PS_DOT: cairo_set_dash(m_cairo, dot, 2, 0); break;
    case PS_DASHDOT: cairo_set_dash(m_cairo, dashDot, 4, 0); break;
    case PS_DASHDOTDOT: cairo_set_dash(m_cairo, dashDotDot, 6, 0); break;
    default: break;
    }
    preserve ? cairo_stroke_preserve(m_cairo) : cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

// Inside a path nothing is painted, and the shape stays in it for the record that ends up using
// it. Outside, the fill comes first and keeps the path, so that the outline lies over its edge;
// the stroke then uses the path up.
void Player::finishShape(bool closed)
{
    if (m_inPath)
        return;
    if (closed)
        fill(true);
    stroke(false);
}

// Handles the records with a single list of points: the count is at offset 24 and the points start
// at 28, after the bounds. The 16-bit forms differ only in the size of a point.
void Player::polyRecord(std::uint32_t type)
{
    const bool small = type >= recPolyBezier16;
    // For example recPolylineTo16 gives 89 - 85 + 2 = 6, which is recPolylineTo.
    const std::uint32_t base = small ? type - recPolyBezier16 + recPolyBezier : type;
    std::vector<std::pair<double, double>> pts;
    if (!points(28, u32(24), small, pts))
        return;
    applyMatrix();
    // A path that was ended but never painted may still be in cairo. Outside a path it has to go,
    // or it would be drawn along with this shape.
    if (!m_inPath)
        cairo_new_path(m_cairo);
    const bool fromPen = base == recPolyBezierTo || base == recPolylineTo;
    const bool bezier = base == recPolyBezier || base == recPolyBezierTo;
    const bool closed = base == recPolygon;
    if (!m_inPath && fromPen && pts.empty())
        return;
    // Outside a path, a line from the pen's place starts where the pen stands; in a path it continues the figure.
    if (m_inPath && fromPen && cairo_has_current_point(m_cairo)) {
        // Going through addPoly would begin with a move to the pen, which starts a new figure: the
        // join at that point would be lost, and closing the figure would go back to the wrong
        // start.
        std::vector<std::pair<double, double>> rest = pts;
        if (bezier)
            for (std::size_t at = 0; at + 3 <= rest.size(); at += 3)
                cairo_curve_to(m_cairo, rest[at].first, rest[at].second, rest[at + 1].first, rest[at + 1].second,
                               rest[at + 2].first, rest[at + 2].second);
        else
            for (const auto& [x, y] : rest)
                cairo_line_to(m_cairo, x, y);
        if (!pts.empty()) {
            m_state.penX = pts.back().first;
            m_state.penY = pts.back().second;
        }
    } else {
        addPoly(pts, closed, bezier, fromPen);
    }
    finishShape(closed);
}

// The record holds the number of figures at 24, the number of points at 28, one count for each
// figure from 32, and then the points of all figures together. With two figures the points start
// at 32 + 2 * 4 = 40.
void Player::polyPolyRecord(bool small, bool closed)
{
    const std::uint32_t polygons = u32(24), total = u32(28);
    // Checked before the number is multiplied or looped over; it must fit in what the record has
    // after its first 32 bytes.
    if (polygons > (m_record.size() - std::min<std::size_t>(m_record.size(), 32)) / 4)
        return;
    std::vector<std::pair<double, double>> pts;
    if (!points(32 + std::size_t(polygons) * 4, total, small, pts))
        return;
    applyMatrix();
    if (!m_inPath)
        cairo_new_path(m_cairo);
    std::size_t at = 0;
    for (std::uint32_t polygon = 0; polygon < polygons; ++polygon) {
        const std::uint32_t count = u32(32 + std::size_t(polygon) * 4);
        // A figure that claims more points than are left ends the list, and the figures before it
        // are still painted.
        if (count > pts.size() - at)
            break;
        addPoly({pts.begin() + static_cast<std::ptrdiff_t>(at), pts.begin() + static_cast<std::ptrdiff_t>(at + count)},
                closed, false, false);
        at += count;
    }
    // All figures are painted as one path, so that the fill rule sees them together and an inner
    // figure can cut a hole in an outer one.
    finishShape(closed);
}

void Player::selectObject(std::uint32_t index)
{
    std::optional<Object> object;
    // The top bit marks a stock object, and the rest is its index: 0x80000005 selects NULL_BRUSH.
    // Other indexes are looked up in the metafile's own table.
    if (index & 0x80000000u)
        object = stockObject(index & 0x7FFFFFFFu);
    else if (const auto found = m_objects.find(index); found != m_objects.end())
        object = found->second;
    if (!object)
        return;
    if (const Pen* pen = std::get_if<Pen>(&*object))
        m_state.pen = *pen;
    else if (const Brush* brush = std::get_if<Brush>(&*object))
        m_state.brush = *brush;
    else
        m_state.font = std::get<LOGFONTW>(*object);
}

// Draws one run of text. The position, size and direction are worked out with the logical matrix,
// and then the text is drawn under a matrix of its own that only moves and rotates, so a mirrored
// mapping cannot mirror the letters.
void Player::text()
{
    const std::uint32_t characters = u32(44), stringAt = u32(48), options = u32(52);
    if (options & ETO_GLYPH_INDEX)
        return; // glyph numbers of a font that the page does not have: not readable as text
    // The string's offset counts from the record's start and its length is in characters of two
    // bytes, so the room left is halved for the comparison.
    if (stringAt > m_record.size() || characters > (m_record.size() - stringAt) / 2 || characters == 0)
        return;
    std::u16string wide(characters, u'\0');
    std::memcpy(wide.data(), m_record.data() + stringAt, std::size_t(characters) * 2);
    const std::string text = utf8Of(wide);
    if (text.empty())
        return;
    double x = i32(36), y = i32(40);
    if (m_state.textAlign & TA_UPDATECP) {
        x = m_state.penX;
        y = m_state.penY;
    }
    applyMatrix();
    const LOGFONTW& font = m_state.font;
    const double height = font.lfHeight == 0 ? 13 : std::abs(double(font.lfHeight));
    // A positive height is that of the whole character cell, which is larger than the em, and 0.87
    // is the share taken for the em. A height of 20 gives 17.4, while -20 means an em of 20.
    const double em = font.lfHeight > 0 ? height * 0.87 : height;
    // The escapement is in tenths of a degree, counted anticlockwise: 900 is 90 degrees. As y runs
    // downwards, the sine is negated further on, and the text then runs up the page.
    const double angle = font.lfEscapement / 10.0 * 3.14159265358979323846 / 180;
    // Where the text starts, how large it is and which way it runs, on the page: the font stays upright whichever way
    // the logical units run.
    double deviceX = x, deviceY = y;
    cairo_user_to_device(m_cairo, &deviceX, &deviceY);
    // Distances are transformed without the matrix's offset. The length of the transformed vector
    // is the font size on the page: an em of 20 under a scale of 0.5 gives 10.
    double upX = 0, upY = em;
    cairo_user_to_device_distance(m_cairo, &upX, &upY);
    double alongX = std::cos(angle), alongY = -std::sin(angle);
    cairo_user_to_device_distance(m_cairo, &alongX, &alongY);
    const double size = std::hypot(upX, upY);
    if (!(size > 0) || !std::isfinite(size))
        return;
    LOGFONTW face = font;
    // The size and the rotation come from cairo's font size and matrix below, so the face carries
    // neither.
    face.lfHeight = 0;
    face.lfWidth = 0;
    face.lfEscapement = 0;
    face.lfOrientation = 0;
    face.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    face.lfQuality = ANTIALIASED_QUALITY;
    cairo_font_face_t* cairoFace = cairo_win32_font_face_create_for_logfontw(&face);
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    cairo_new_path(m_cairo);
    cairo_translate(m_cairo, deviceX, deviceY);
    cairo_rotate(m_cairo, std::atan2(alongY, alongX));
    cairo_set_font_face(m_cairo, cairoFace);
    cairo_set_font_size(m_cairo, size);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cairo, text.c_str(), &extents);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(m_cairo, &fontExtents);
    double shiftX = 0, shiftY = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so the masked value is compared as a whole; testing
    // for the single bit would take centred text for right-aligned.
    const std::uint32_t across = m_state.textAlign & (TA_CENTER | TA_RIGHT | TA_LEFT);
    if (across == TA_CENTER)
        shiftX = -extents.x_advance / 2;
    else if (across == TA_RIGHT)
        shiftX = -extents.x_advance;
    const std::uint32_t down = m_state.textAlign & (TA_BASELINE | TA_BOTTOM | TA_TOP);
    // Cairo places text by its baseline. Text aligned by its top is moved down by the ascent and
    // text aligned by its bottom up by the descent; TA_BASELINE needs no shift.
    if (down == TA_TOP)
        shiftY = fontExtents.ascent;
    else if (down == TA_BOTTOM)
        shiftY = -fontExtents.descent;
    setColour(m_cairo, m_state.textColour);
    cairo_move_to(m_cairo, shiftX, shiftY);
    cairo_show_text(m_cairo, text.c_str());
    cairo_new_path(m_cairo);
    cairo_restore(m_cairo);
    cairo_font_face_destroy(cairoFace);
    if (m_state.textAlign & TA_UPDATECP)
        m_state.penX = x + extents.x_advance * (em / size);
}

// The three record types lay out their fields differently, so the fields are first brought into
// one set of variables. Offsets to the bitmap's header and bits count from the record's start.
void Player::blit(std::uint32_t type)
{
    std::int32_t destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight;
    std::uint32_t rop, bmiAt, bmiSize, bitsAt, bitsSize;
    if (type == recStretchDiBits) {
        destX = i32(24), destY = i32(28), srcX = i32(32), srcY = i32(36), srcWidth = i32(40), srcHeight = i32(44);
        bmiAt = u32(48), bmiSize = u32(52), bitsAt = u32(56), bitsSize = u32(60), rop = u32(68);
        destWidth = i32(72), destHeight = i32(76);
    } else {
        destX = i32(24), destY = i32(28), destWidth = i32(32), destHeight = i32(36), rop = u32(40);
        srcX = i32(44), srcY = i32(48);
        bmiAt = u32(84), bmiSize = u32(88), bitsAt = u32(92), bitsSize = u32(96);
        // A recBitBlt record has no source size, since it does not stretch: the source is as large
        // as the target.
        srcWidth = type == recStretchBlt ? i32(100) : destWidth;
        srcHeight = type == recStretchBlt ? i32(104) : destHeight;
    }
    applyMatrix();
    cairo_new_path(m_cairo);
    // Without a bitmap header there is no source picture, only a rectangle to paint.
    if (bmiSize == 0) {
        // A pattern blit: the rectangle is painted with the brush, or black or white.
        cairo_rectangle(m_cairo, destX, destY, destWidth, destHeight);
        if (rop == BLACKNESS || rop == WHITENESS)
            setColour(m_cairo, rop == BLACKNESS ? 0 : 0xFFFFFF);
        else if (m_state.brush.none)
            return cairo_new_path(m_cairo);
        else
            setColour(m_cairo, m_state.brush.colour);
        cairo_fill(m_cairo);
        return;
    }
    if (bmiAt > m_record.size() || bmiSize > m_record.size() - bmiAt || bitsAt > m_record.size() ||
        bitsSize > m_record.size() - bitsAt || srcWidth == 0 || srcHeight == 0)
        return;
    // The header with its colour table and the pixel bits may stand apart in the record. They are
    // joined into one block, the bits right after the header, for imageOfBitmap.
    std::vector<std::byte> packed(m_record.begin() + bmiAt, m_record.begin() + bmiAt + bmiSize);
    packed.insert(packed.end(), m_record.begin() + bitsAt, m_record.begin() + bitsAt + bitsSize);
    BITMAPINFOHEADER head{};
    if (packed.size() >= sizeof head)
        std::memcpy(&head, packed.data(), sizeof head);
    cairo_surface_t* image = PdfPictures::imageOfBitmap(packed);
    if (!image)
        return;
    // A bottom-up bitmap counts its source rows from the bottom.
    const double top = head.biHeight > 0 ? double(std::abs(head.biHeight)) - srcY - srcHeight : srcY;
    cairo_save(m_cairo);
    cairo_translate(m_cairo, destX, destY);
    // From here one unit is one source pixel. A negative target size gives a negative scale and so
    // mirrors the picture.
    cairo_scale(m_cairo, double(destWidth) / srcWidth, double(destHeight) / srcHeight);
    cairo_rectangle(m_cairo, 0, 0, srcWidth, srcHeight);
    cairo_clip(m_cairo);
    // The whole image is shifted so that the wanted part starts at the origin, and the clip above
    // hides the rest of it.
    cairo_set_source_surface(m_cairo, image, -srcX, -top);
    cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_GOOD);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
    cairo_surface_destroy(image);
}

// Carries out one record on m_record, which play has set. A type without a case is passed over.
void Player::record(std::uint32_t type)
{
    switch (type) {
    case recPolyBezier:
    case recPolygon:
    case recPolyline:
    case recPolyBezierTo:
    case recPolylineTo:
    case recPolyBezier16:
    case recPolygon16:
    case recPolyline16:
    case recPolyBezierTo16:
    case recPolylineTo16: polyRecord(type); break;
    case recPolyPolyline: polyPolyRecord(false, false); break;
    case recPolyPolygon: polyPolyRecord(false, true); break;
    case recPolyPolyline16: polyPolyRecord(true, false); break;
    case recPolyPolygon16: polyPolyRecord(true, true); break;
    case recSetWindowExt: m_state.windowWidth = i32(8), m_state.windowHeight = i32(12); break;
    case recSetWindowOrg: m_state.windowX = i32(8), m_state.windowY = i32(12); break;
    case recSetViewportExt: m_state.viewportWidth = i32(8), m_state.viewportHeight = i32(12); break;
    case recSetViewportOrg: m_state.viewportX = i32(8), m_state.viewportY = i32(12); break;
    case recSetMapMode: m_state.mapMode = u32(8); break;
    case recSetPolyFillMode: m_state.fillMode = u32(8); break;
    case recSetTextAlign: m_state.textAlign = u32(8); break;
    case recSetTextColour: m_state.textColour = u32(8); break;
    case recMoveTo:
        m_state.penX = i32(8), m_state.penY = i32(12);
        // In a path a move starts a new figure at once. Outside, the next line record starts from
        // the pen by itself.
        if (m_inPath) {
            applyMatrix();
            cairo_move_to(m_cairo, m_state.penX, m_state.penY);
        }
        break;
    case recLineTo: {
        applyMatrix();
        // In a path the line continues from cairo's current point, and a move is made only when
        // there is none. An extra move would break the figure in two.
        if (!m_inPath) {
            cairo_new_path(m_cairo);
            cairo_move_to(m_cairo, m_state.penX, m_state.penY);
        } else if (!cairo_has_current_point(m_cairo)) {
            cairo_move_to(m_cairo, m_state.penX, m_state.penY);
        }
        m_state.penX = i32(8), m_state.penY = i32(12);
        cairo_line_to(m_cairo, m_state.penX, m_state.penY);
        finishShape(false);
        break;
    }
    case recRectangle:
    case recEllipse:
    case recRoundRect: {
        const double left = i32(8), top = i32(12), right = i32(16), bottom = i32(20);
        applyMatrix();
        if (!m_inPath)
            cairo_new_path(m_cairo);
        if (type == recEllipse) {
            cairo_save(m_cairo);
            cairo_translate(m_cairo, (left + right) / 2, (top + bottom) / 2);
            // The ellipse is a unit circle scaled to its half axes: a box from 10 to 50 by 0 to 20
            // gives a centre of (30, 10) and half axes of 20 and 10. The lower limit keeps a flat
            // box from giving a matrix without an inverse.
            cairo_scale(m_cairo, std::max(std::abs(right - left) / 2, 1e-9),
                        std::max(std::abs(bottom - top) / 2, 1e-9));
            // Without a new sub-path the arc would be joined by a line to whatever point the path
            // had last.
            cairo_new_sub_path(m_cairo);
            cairo_arc(m_cairo, 0, 0, 1, 0, 2 * 3.14159265358979323846);
            cairo_close_path(m_cairo);
            // The scale is undone before the outline is drawn; otherwise the pen would be
            // stretched along with the circle.
            cairo_restore(m_cairo);
        } else {
            cairo_rectangle(m_cairo, left, top, right - left, bottom - top);
        }
        finishShape(true);
        break;
    }
    case recSaveDc:
        m_saved.push_back(m_state);
        cairo_save(m_cairo);
        break;
    case recRestoreDc: {
        const std::int32_t relative = i32(8);
        // A negative number counts back from the latest save, so -1 undoes one level. A positive
        // one names a level from the bottom: with 3 saved, 2 undoes 3 - 2 + 1 = 2 levels and
        // leaves one. Zero, or a level that does not exist, changes nothing.
        std::size_t levels = relative < 0 ? std::size_t(-static_cast<std::int64_t>(relative))
                                          : (std::size_t(relative) <= m_saved.size() && relative > 0
                                                 ? m_saved.size() - std::size_t(relative) + 1
                                                 : 0);
        if (levels > m_saved.size())
            break;
        while (levels-- > 0) {
            m_state = m_saved.back();
            m_saved.pop_back();
            cairo_restore(m_cairo);
        }
        break;
    }
    case recSetWorldTransform:
    case recModifyWorldTransform: {
        float form[6] = {};
        if (!read(8, form))
            break;
        cairo_matrix_t given;
        // The six numbers stand in the order that cairo expects, and both sides multiply a point
        // from the left, so they need no rearranging.
        cairo_matrix_init(&given, form[0], form[1], form[2], form[3], form[4], form[5]);
        // recSetWorldTransform has no mode field and replaces the matrix, which is what mode 4
        // does. A left multiplication applies the given matrix before the present one, a right
        // multiplication after it. Other modes leave the matrix as it was.
        const std::uint32_t mode = type == recSetWorldTransform ? 4 : u32(32);
        cairo_matrix_t result = m_state.world;
        if (mode == MWT_IDENTITY)
            cairo_matrix_init_identity(&result);
        else if (mode == MWT_LEFTMULTIPLY)
            cairo_matrix_multiply(&result, &given, &m_state.world);
        else if (mode == MWT_RIGHTMULTIPLY)
            cairo_matrix_multiply(&result, &m_state.world, &given);
        else if (mode == 4)
            result = given;
        m_state.world = result;
        break;
    }
    case recSelectObject: selectObject(u32(8)); break;
    case recDeleteObject: m_objects.erase(u32(8)); break;
    case recCreatePen: {
        Pen pen;
        pen.style = u32(12);
        pen.width = i32(16);
        pen.colour = u32(24);
        // This record does not say whether the pen is cosmetic, so the width decides: 0 and 1 make
        // a line of one pixel, and wider pens scale with the drawing.
        pen.cosmetic = pen.width <= 1;
        pen.none = (pen.style & PS_STYLE_MASK) == PS_NULL;
        m_objects[u32(8)] = pen;
        break;
    }
    case recExtCreatePen: {
        Pen pen;
        pen.style = u32(28);
        pen.width = u32(32);
        pen.colour = u32(40);
        pen.cosmetic = (pen.style & PS_TYPE_MASK) != PS_GEOMETRIC;
        // An extended pen is empty either by its own style or because the brush that it draws with
        // is.
        pen.none = (pen.style & PS_STYLE_MASK) == PS_NULL || u32(36) == BS_NULL;
        m_objects[u32(8)] = pen;
        break;
    }
    case recCreateBrush: m_objects[u32(8)] = Brush{u32(12) == BS_NULL, u32(16)}; break;
    case recCreateFont: {
        LOGFONTW font{};
        // The face name may come short of its whole field; what there is of it is taken.
        const std::size_t length = std::min(sizeof font, m_record.size() > 12 ? m_record.size() - 12 : 0);
        // All fields before the face name must be there. They take 28 bytes, so with the 12 before
        // them the record needs at least 40.
        if (length < offsetof(LOGFONTW, lfFaceName))
            break;
        std::memcpy(&font, m_record.data() + 12, length);
        // The name may fill its field without a closing zero, so one is put in.
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        m_objects[u32(8)] = font;
        break;
    }
    case recBeginPath:
        cairo_new_path(m_cairo);
        m_inPath = true;
        break;
    // Only the gathering ends. The path stays in cairo until a fill, stroke or clip record uses
    // it, so nothing may clear it here.
    case recEndPath: m_inPath = false; break;
    case recAbortPath:
        m_inPath = false;
        cairo_new_path(m_cairo);
        break;
    case recCloseFigure:
        if (cairo_has_current_point(m_cairo))
            cairo_close_path(m_cairo);
        break;
    case recFillPath: fill(false); break;
    case recStrokeAndFillPath:
        fill(true);
        stroke(false);
        break;
    case recStrokePath: stroke(false); break;
    case recSelectClipPath:
        // cairo_clip can only narrow the clip, so a path that is to replace it needs the earlier
        // clip taken off first.
        if (u32(8) == RGN_COPY)
            resetClip();
        cairo_set_fill_rule(m_cairo, m_state.fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(m_cairo);
        break;
    case recIntersectClipRect: {
        applyMatrix();
        // cairo_clip uses up the current path. What has been gathered so far is set aside and
        // added again under the same matrix, so it returns to the same place.
        cairo_path_t* path = cairo_copy_path(m_cairo);
        cairo_new_path(m_cairo);
        cairo_rectangle(m_cairo, i32(8), i32(12), i32(16) - i32(8), i32(20) - i32(12));
        cairo_clip(m_cairo);
        if (path) {
            cairo_append_path(m_cairo, path);
            cairo_path_destroy(path);
        }
        break;
    }
    case recExtSelectClipRgn: {
        const std::uint32_t size = u32(8), mode = u32(12);
        // The reset comes before the size check because a copy without region data is a request in
        // itself: it takes the clip back to the place.
        if (mode == RGN_COPY)
            resetClip();
        if (size < 32 || (mode != RGN_COPY && mode != RGN_AND))
            break;
        // The region's rectangles are in the reference device's pixels.
        const std::uint32_t count = u32(16 + 8);
        if (count >
            (std::min<std::size_t>(size, m_record.size() - std::min<std::size_t>(m_record.size(), 16)) - 32) / 16)
            break;
        cairo_path_t* path = cairo_copy_path(m_cairo);
        cairo_save(m_cairo);
        cairo_set_matrix(m_cairo, &m_base);
        cairo_new_path(m_cairo);
        for (std::uint32_t at = 0; at < count; ++at) {
            // The region's data starts at offset 16 with a header of 32 bytes, so the first
            // rectangle is at 48 and each takes 16 bytes.
            const std::size_t rect = 16 + 32 + std::size_t(at) * 16;
            cairo_rectangle(m_cairo, i32(rect), i32(rect + 4), i32(rect + 8) - i32(rect),
                            i32(rect + 12) - i32(rect + 4));
        }
        cairo_restore(m_cairo);
        // The winding rule joins rectangles that overlap; the even-odd rule would leave holes
        // where two of them meet. With no rectangles at all the path is empty, and the clip then
        // hides everything.
        cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
        cairo_clip(m_cairo);
        if (path) {
            cairo_append_path(m_cairo, path);
            cairo_path_destroy(path);
        }
        break;
    }
    case recTextOutW: text(); break;
    case recBitBlt:
    case recStretchBlt:
    case recStretchDiBits: blit(type); break;
    default: break;
    }
}

} // namespace

bool PdfMetafilePlayer::play(cairo_t* cairo, std::span<const std::byte> metafile, const Place& place)
{
    return Player(cairo, metafile, place).play();
}

// True only for an undamaged stream that begins with a header record, reaches its recEof and holds
// nothing but listed types before that. It is stricter than play, which keeps what it drew before
// a damaged record.
bool PdfMetafilePlayer::playsWhole(std::span<const std::byte> metafile)
{
    // Records that change nothing that the player draws.
    static constexpr std::uint32_t neutral[] = {13 /* brush origin */,      16 /* font mapper flags */,
                                                20 /* raster operation */,  21 /* stretch mode */,
                                                23 /* colour adjustment */, 25 /* background colour */,
                                                48 /* select palette */,    52 /* realise palette */,
                                                57 /* arc direction */,     58 /* miter limit */,
                                                70 /* comment */,           98 /* colour management */,
                                                115 /* layout */,           120 /* text justification */};
    // Goes together with the cases in Player::record: a type given a case there must be listed
    // here too, or metafiles that use it are still reported as not playable.
    static constexpr std::uint32_t played[] = {recHeader,
                                               recPolyBezier,
                                               recPolygon,
                                               recPolyline,
                                               recPolyBezierTo,
                                               recPolylineTo,
                                               recPolyPolyline,
                                               recPolyPolygon,
                                               recSetWindowExt,
                                               recSetWindowOrg,
                                               recSetViewportExt,
                                               recSetViewportOrg,
                                               recEof,
                                               recSetMapMode,
                                               recSetBkMode,
                                               recSetPolyFillMode,
                                               recSetTextAlign,
                                               recSetTextColour,
                                               recMoveTo,
                                               recIntersectClipRect,
                                               recSaveDc,
                                               recRestoreDc,
                                               recSetWorldTransform,
                                               recModifyWorldTransform,
                                               recSelectObject,
                                               recCreatePen,
                                               recCreateBrush,
                                               recDeleteObject,
                                               recEllipse,
                                               recRectangle,
                                               recRoundRect,
                                               recLineTo,
                                               recBeginPath,
                                               recEndPath,
                                               recCloseFigure,
                                               recFillPath,
                                               recStrokeAndFillPath,
                                               recStrokePath,
                                               recAbortPath,
                                               recSelectClipPath,
                                               recExtSelectClipRgn,
                                               recBitBlt,
                                               recStretchBlt,
                                               recStretchDiBits,
                                               recCreateFont,
                                               recTextOutW,
                                               recPolyBezier16,
                                               recPolygon16,
                                               recPolyline16,
                                               recPolyBezierTo16,
                                               recPolylineTo16,
                                               recPolyPolyline16,
                                               recPolyPolygon16,
                                               recExtCreatePen};
    std::size_t offset = 0;
    bool sawHeader = false;
    while (offset + 8 <= metafile.size()) {
        std::uint32_t type = 0, size = 0;
        std::memcpy(&type, metafile.data() + offset, 4);
        std::memcpy(&size, metafile.data() + offset + 4, 4);
        if (size < 8 || size % 4 != 0 || size > metafile.size() - offset)
            return false;
        sawHeader = sawHeader || (offset == 0 && type == recHeader);
        if (type == recEof)
            return sawHeader;
        // Text by glyph numbers is skipped by Player::text, so one such record is enough for a no.
        // A record too short to hold its options counts as ordinary text.
        if (type == recTextOutW) {
            std::uint32_t options = 0;
            if (size >= 56)
                std::memcpy(&options, metafile.data() + offset + 52, 4);
            if (options & ETO_GLYPH_INDEX)
                return false;
        }
        if (std::ranges::find(played, type) == std::end(played) &&
            std::ranges::find(neutral, type) == std::end(neutral))
            return false;
        offset += size;
    }
    // The bytes ran out before a recEof, so the metafile is cut short.
    return false;
}

} // namespace zentyr
