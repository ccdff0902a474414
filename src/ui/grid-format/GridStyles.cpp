/*
 * Turns a predefined grid style into a run of setter calls on a GridStyleTarget. Styles are
 * described by constant data that StyleBuilder replays: it first applies the "Original" settings
 * as a baseline, then the style's own options, colours, lines and formats on top. A table
 * therefore names only its differences, and the order of the calls decides the result. Fonts come
 * from the target's FontManager at that moment; without one, the styles other than "Original"
 * still send their formats, with no font set.
 */
#include "ui/grid-format/GridStyles.h"

#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"

#include <array>
#include <span>

namespace zentyr::ui {
namespace {

using Align = GridObjectAlignment;

// Tells setFont where to get a font: `face` builds one from the spec, while the others fetch the
// default font for new text, field or summary objects and ignore the spec's face, size, bold and
// italic.
enum class FontSource : std::uint8_t { face, textDefault, fieldDefault, summaryDefault };

struct FontSpec
{
    // Must be set while source is `face`, since setFont makes a string view of it and that cannot
    // take null.
    const wchar_t* face = nullptr;
    // In twips, twenty to the point: 200 is 10 points and 240 is 12.
    Twips size = 0;
    bool bold = false;
    bool italic = false;
    FontSource source = FontSource::face;
};

// The flags are positional, bold before italic, so arial(200, false, true) is italic only. The
// source keeps its default, `face`.
constexpr FontSpec arial(Twips size, bool bold = false, bool italic = false)
{
    return {L"Arial", size, bold, italic};
}
constexpr FontSpec arialBlack(Twips size, bool bold = false)
{
    return {L"Arial Black", size, bold};
}
constexpr FontSpec textDefault{.source = FontSource::textDefault};
constexpr FontSpec fieldDefault{.source = FontSource::fieldDefault};
constexpr FontSpec summaryDefault{.source = FontSource::summaryDefault};

/// A border other than the default one, made with setGridObjectBorder.
struct BorderSpec
{
    // While this is false, makeFormat does not call setGridObjectBorder, and the format keeps the
    // border it was constructed with.
    bool given = false;
    GridBorderSides sides = {};
};

constexpr std::int32_t singleLine = 1;
constexpr std::int32_t dottedLine = 4;

constexpr BorderSpec background(std::int32_t colour)
{
    return {true, {.backColour = colour}};
}
constexpr BorderSpec allRound(std::int32_t style, bool shadow, std::int32_t colour)
{
    return {
        true,
        {.left = style, .right = style, .top = style, .bottom = style, .dropShadow = shadow, .borderColour = colour}};
}
constexpr BorderSpec bottomLine(std::int32_t colour)
{
    return {true, {.bottom = singleLine, .borderColour = colour}};
}
// Names no side, so only the colour differs from the sides' defaults.
constexpr BorderSpec borderColour(std::int32_t colour)
{
    return {true, {.borderColour = colour}};
}

// Omitted trailing parts mean text colour 0, which is black, default alignment and no border call,
// so {arial(200)} is a complete spec.
struct FormatSpec
{
    FontSpec font;
    COLORREF text = 0;
    Align alignment = Align::byDefault;
    BorderSpec border = {};
};

// The total label comes first in the tables' braces and the heading second; swapping them still
// compiles, as both have the same type.
struct PairSpec
{
    FormatSpec totalLabel;
    FormatSpec heading;
};

/// A setGridLine call; `allKinds` stands for kinds 0 to 19 in order.
struct LineSpec
{
    int kind;
    bool drawn;
    // When a table leaves them out, colour and width go to the target as 0, even for a drawn line.
    COLORREF colour = 0;
    std::int32_t width = 0;
};
constexpr int allKinds = -1;

enum class ColourTarget { rowGroup, columnGroup, rowGrandTotal, columnGrandTotal };
struct ColourSpec
{
    ColourTarget target;
    std::int32_t colour;
    // Counts from the outermost group and matters only for the two group targets; named does not
    // read it for the grand totals.
    std::uint16_t index = 0;
};

/// The options that a style sets; -1 leaves "Original"'s.
struct OptionSpec
{
    // An int, not a bool, for its third state: -1 skips the call, while 0 and 1 send false and
    // true.
    int margins = -1;
    int totalsOnTop = -1;
    int indentLabels = -1;
    // 0 is a real indent here, so only a negative value means unset.
    Twips indent = -1;
};

struct StyleSpec
{
    OptionSpec options;
    // The spans own nothing, so the arrays they view must live as long as the style; the ones used
    // here are constants at namespace scope.
    std::span<const ColourSpec> colours;
    std::span<const LineSpec> lines;
    // setFormats passes these three pairs, and the columns and cells below, on by position, so the
    // order in a table is the order the target receives.
    std::array<PairSpec, 3> rows;
    std::array<PairSpec, 3> columns;
    std::array<FormatSpec, 9> cells;
};

constexpr PairSpec defaultPair{{textDefault}, {fieldDefault}};
// Has to come first in a list: it switches off all the lines that "Original" switched on, and
// would undo any entry before it.
constexpr LineSpec noneDrawn{allKinds, false};

/// A style's lines that are all drawn in one colour and width: none drawn, then the listed kinds, drawn or not.
template <std::size_t N>
constexpr std::array<LineSpec, N + 1> linesIn(COLORREF colour, std::int32_t width, const LineSpec (&lines)[N])
{
    // The braces fill slot 0 and zero the rest, which the loop then overwrites from slot 1 on.
    // Dijon's four kinds thus become five entries, the second being {2, true, navy, 40}; a colour
    // or width in the list itself is dropped.
    std::array<LineSpec, N + 1> all{noneDrawn};
    for (std::size_t at = 0; at < N; ++at)
        all[at + 1] = {lines[at].kind, lines[at].drawn, colour, width};
    return all;
}

// Styles 8 to 17, each after "Original".

constexpr ColourSpec silverSage1Colours[] = {{ColourTarget::rowGrandTotal, 0x94BCA9},
                                             {ColourTarget::columnGrandTotal, 0xFFFFFF},
                                             {ColourTarget::rowGroup, 0xB9D2C7, 0}};
// Written without linesIn, so these lines are drawn with colour 0 and width 0. 18 and 19 are the
// horizontal grand-total kinds.
constexpr LineSpec silverSage1Lines[] = {noneDrawn,  {3, true},  {0, true}, {13, true},
                                         {14, true}, {18, true}, {19, true}};
// margins and indent are not named, so cell margins stay shown and the indent stays at 720 twips.
constexpr StyleSpec silverSage1{
    {.totalsOnTop = 1, .indentLabels = 1},
    silverSage1Colours,
    silverSage1Lines,
    {{{{arialBlack(240), 0x52836A, Align::left}, {arialBlack(240), 0x52836A, Align::left}},
      {{arial(200), 0, Align::right}, {arialBlack(240), 0x2C4539, Align::left}},
      defaultPair}},
    {{{{arialBlack(240), 0x2C4539, Align::centred}, {arialBlack(240), 0x2C4539, Align::centred}},
      {{arial(200, true), 0x52836A, Align::right},
       {arialBlack(240), 0x2C4539, Align::centred, allRound(singleLine, true, 0x52836A)}},
      defaultPair}},
    {{{arial(240, true, true)},
      {arial(220, true, true)},
      {arial(200, false, true)},
      {summaryDefault},
      {summaryDefault},
      {arial(200)},
      {summaryDefault},
      {summaryDefault},
      {arial(200)}}},
};

constexpr ColourSpec silverSage2Colours[] = {{ColourTarget::rowGroup, 0x94BCA9, 0}};
// A width of 40 twips comes to 2 whole pixels at 96 dots per inch, where the 20 used by other
// styles comes to 1.
constexpr auto silverSage2Lines = linesIn(0x52836A, 40, {{2, true}, {3, true}, {8, true}, {14, true}});
constexpr FormatSpec silverSage2Underlined{arialBlack(280, true), 0x52836A, Align::centred, bottomLine(0x2C4539)};
constexpr FormatSpec silverSage2Band{arialBlack(240), 0, Align::centred, background(0xB9D2C7)};
// With 1440 twips to the inch, the indent of 432 is 0.3 inch; the 288 of other styles is 0.2.
constexpr StyleSpec silverSage2{
    {.margins = 0, .indentLabels = 1, .indent = 432},
    silverSage2Colours,
    silverSage2Lines,
    {{{{arial(200), 0, Align::left}, {arial(200), 0, Align::left}},
      {{textDefault}, {arialBlack(240), 0, Align::left}},
      {{textDefault}, {arial(200)}}}},
    {{{silverSage2Underlined, silverSage2Underlined},
      {{textDefault}, silverSage2Band},
      {{textDefault}, silverSage2Band}}},
    {{{arial(220, true, true)},
      {arial(200, true, true)},
      {arial(200, true, true)},
      {arial(200, true)},
      {arial(200, true)},
      {arial(200, true)},
      {arial(200)},
      {arial(200)},
      {arial(200)}}},
};

// A COLORREF holds blue in its high byte and red in its low one, 0x00BBGGRR, so this is red 0x80,
// green 0 and blue 0x40.
constexpr COLORREF plum = 0x400080;
constexpr ColourSpec oldPhotographColours[] = {{ColourTarget::rowGrandTotal, 0xB1B3BE},
                                               {ColourTarget::columnGrandTotal, 0xFFFFFF},
                                               {ColourTarget::rowGroup, 0xC0C1CB, 0}};
// Kind 1 is already off through noneDrawn; listing it as false still sends it the plum colour and
// the width of 20, so the hidden line carries them too.
constexpr auto oldPhotographLines = linesIn(plum, 20,
                                            {{1, false},
                                             {2, true},
                                             {3, true},
                                             {4, true},
                                             {11, true},
                                             {13, true},
                                             {14, true},
                                             {15, true},
                                             {18, true},
                                             {19, true}});
constexpr StyleSpec oldPhotograph{
    {.indentLabels = 1, .indent = 288},
    oldPhotographColours,
    oldPhotographLines,
    {{{{arial(320), 0x364E74, Align::left}, {arial(320), 0x364E74, Align::left}},
      {{textDefault}, {arial(320, false, true), 0x364E74, Align::left}},
      {{textDefault}, {arial(280), 0x494241, Align::byDefault, allRound(singleLine, true, 0x7B7E8A)}}}},
    {{{{arial(360), 0x4D4E53, Align::centred}, {arial(360), 0x4D4E53, Align::centred}},
      {{arial(240, true), 0x364E74, Align::centred},
       {arial(400), 0x554848, Align::centred, allRound(singleLine, true, 0x7B7E8A)}},
      {{textDefault}, {arial(240, true), 0x364E74}}}},
    {{{arial(200, true, true)},
      {arial(200, true, true)},
      {arial(200, true)},
      {arial(200)},
      {arial(200, false, true)},
      {arial(200)},
      {arial(200)},
      {arial(200, false, true)},
      {arial(200)}}},
};

constexpr COLORREF sepiaGrey = 0xB1B3BE;
// Index 1 colours the second row level and leaves the outermost as "Original" set it. By default
// the call ends in setRowGroupColour, where an index not below the group count changes nothing, so
// a grid with a single row group is unaffected.
constexpr ColourSpec sepiaColours[] = {{ColourTarget::rowGroup, 0xC0C1CB, 1},
                                       {ColourTarget::rowGrandTotal, 0xFFFFFF},
                                       {ColourTarget::columnGrandTotal, -1}};
// Spelled out because two colours are in use, which linesIn cannot express. Kinds 0, 9, 16 and 17
// are missing and so stay off, with colour and width 0; 1 and 13 are off too but carry plum and
// 20.
constexpr LineSpec sepiaLines[] = {
    noneDrawn,
    {1, false, plum, 20},
    {2, true, sepiaGrey, 20},
    {3, true, plum, 20},
    {4, true, sepiaGrey, 20},
    {5, true, sepiaGrey, 20},
    {8, true, sepiaGrey, 20},
    {10, true, sepiaGrey, 20},
    {11, true, sepiaGrey, 20},
    {6, true, sepiaGrey, 20},
    {7, true, sepiaGrey, 20},
    {14, true, plum, 20},
    {15, true, sepiaGrey, 20},
    {12, true, sepiaGrey, 20},
    {13, false, plum, 20},
    {18, true, plum, 20},
    {19, true, plum, 20},
};
constexpr StyleSpec sepia{
    {.totalsOnTop = 1, .indentLabels = 1, .indent = 288},
    sepiaColours,
    sepiaLines,
    {{{{arial(240), 0x5E6068, Align::left}, {arial(240), 0x5E6068, Align::left}},
      {{textDefault}, {arial(240, true, true), 0x364E74, Align::left}},
      {{textDefault}, {arial(240, true)}}}},
    {{{{arial(280), 0x494241, Align::centred}, {arial(280), 0x494241, Align::centred}},
      {{arial(240, true, true), 0x364E74, Align::right}, {arial(320, true), 0x494241, Align::centred}},
      {{textDefault}, {arial(240, true), 0x364E74}}}},
    {{{arial(200, true, true)},
      {arial(200, false, true)},
      {arial(200)},
      {arial(200, true, true)},
      {arial(200)},
      {arial(200)},
      {arial(200)},
      {arial(200)},
      {arial(200)}}},
};

constexpr ColourSpec honeyMustardColours[] = {{ColourTarget::rowGroup, 0x5AD1FE, 0},
                                              {ColourTarget::rowGrandTotal, 0xFFFFFF},
                                              {ColourTarget::columnGrandTotal, 0xFFFFFF}};
// There is no noneDrawn here, so the list subtracts: all twenty kinds are on from "Original",
// these eight go off and twelve stay.
constexpr LineSpec honeyMustardLines[] = {{5, false}, {8, false}, {10, false}, {11, false},
                                          {6, false}, {7, false}, {12, false}, {17, false}};
constexpr StyleSpec honeyMustard{
    {.totalsOnTop = 1, .indentLabels = 1},
    honeyMustardColours,
    honeyMustardLines,
    {{{{arialBlack(240), 0x07BAFE, Align::left}, {arialBlack(240), 0x07BAFE, Align::left}},
      {{textDefault}, {arialBlack(240), 0, Align::left}},
      defaultPair}},
    {{{{arialBlack(240), 0x07BAFE, Align::centred}, {arialBlack(240), 0x07BAFE, Align::centred}},
      {{arial(200, true), 0x07BAFE, Align::right},
       {arialBlack(240), 0, Align::centred, allRound(singleLine, true, 0x5AD1FE)}},
      defaultPair}},
    {{{arial(220, true)},
      {arial(220, true, true)},
      {arial(200, false, true)},
      {summaryDefault},
      {summaryDefault},
      {arial(200)},
      {summaryDefault},
      {summaryDefault},
      {arial(200)}}},
};

constexpr COLORREF navy = 0x800000;
constexpr COLORREF dijonText = 0xBB0000;
constexpr ColourSpec dijonColours[] = {{ColourTarget::rowGroup, 0x85DDFE, 0}};
constexpr auto dijonLines = linesIn(navy, 40, {{2, true}, {3, true}, {8, true}, {14, true}});
constexpr FormatSpec dijonUnderlined{arialBlack(280), 0x5AD1FE, Align::centred, bottomLine(navy)};
constexpr FormatSpec dijonBand{arialBlack(240), 0, Align::centred, background(0x85DDFE)};
constexpr StyleSpec dijon{
    {.margins = 0, .totalsOnTop = 1, .indentLabels = 1, .indent = 432},
    dijonColours,
    dijonLines,
    {{{{arial(200), 0, Align::left}, {arial(200), 0, Align::left}},
      {{textDefault}, {arialBlack(240)}},
      {{textDefault}, {arial(200), 0, Align::left}}}},
    {{{dijonUnderlined, dijonUnderlined}, {{textDefault}, dijonBand}, {{textDefault}, dijonBand}}},
    {{{arial(200, true, true), dijonText},
      {arial(200, true, true), dijonText},
      {arial(200, true, true), dijonText},
      {arial(200, true, true), dijonText},
      {arial(200, true), dijonText},
      {arial(200, true), dijonText},
      {arial(200, false, true), dijonText},
      {arial(200), dijonText},
      {arial(200), dijonText}}},
};

constexpr COLORREF beach = 0xFF9844;
constexpr COLORREF beachText = 0xF06C00;
constexpr COLORREF foam = 0xFFE8D5;
constexpr ColourSpec beachBlueColours[] = {{ColourTarget::rowGrandTotal, 0xFFFFFF},
                                           {ColourTarget::columnGroup, beach, 0}};
constexpr auto beachBlueLines =
    linesIn(beach, 40, {{2, true}, {3, true}, {4, true}, {8, true}, {10, true}, {11, true}, {14, true}, {15, true}});
// The pale foam text goes to the second column pair and to cells 1, 4 and 7, counted from 0, while
// column group 0 gets the stronger beach blue; a change to one colour affects how the other reads.
constexpr StyleSpec beachBlue{
    {.totalsOnTop = 1, .indentLabels = 1, .indent = 288},
    beachBlueColours,
    beachBlueLines,
    {{{{arial(240), beachText, Align::left}, {arial(240), beachText, Align::left}},
      {{textDefault}, {arial(240, true), beachText}},
      {{textDefault}, {arial(200, true, true), beachText}}}},
    {{{{arial(240, true), beachText, Align::centred}, {arial(240, true), beachText, Align::centred}},
      {{arial(240, true), foam, Align::right}, {arial(280, true), foam, Align::centred}},
      {{textDefault}, {arial(200, true), beachText}}}},
    {{{arial(200)},
      {arial(240, true), foam},
      {arial(200)},
      {arial(200)},
      {arial(240, true), foam},
      {arial(200)},
      {arial(200)},
      {arial(240, true), foam},
      {arial(200)}}},
};

constexpr COLORREF grape = 0xF596B8;
constexpr ColourSpec grapeGelatoColours[] = {{ColourTarget::columnGrandTotal, grape},
                                             {ColourTarget::rowGroup, 0xFCDAE6, 1}};
constexpr LineSpec grapeGelatoLines[] = {noneDrawn,  {2, true},  {3, true},  {4, true},  {8, true}, {10, true},
                                         {11, true}, {14, true}, {15, true}, {18, true}, {19, true}};
constexpr FormatSpec grapeBand{arial(320, true), 0, Align::left, background(grape)};
constexpr FormatSpec grapeCell{arial(200), 0, Align::left};
constexpr FormatSpec grapeBoldCell{arial(200, true), 0, Align::left};
// An indent of 0 replaces the 720 twips of "Original", so indenting is switched on but by no
// distance.
constexpr StyleSpec grapeGelato{
    {.margins = 0, .indentLabels = 1, .indent = 0},
    grapeGelatoColours,
    grapeGelatoLines,
    {{{{arial(200, true, true), 0, Align::left}, {arial(200, true, true), 0, Align::left}},
      {{textDefault}, {arial(240, true, true)}},
      {{textDefault}, {arial(240), 0, Align::left}}}},
    {{{{arial(280, true), 0, Align::left, background(grape)}, {arial(280, true), 0, Align::left, background(grape)}},
      {{textDefault}, grapeBand},
      {{textDefault}, grapeBand}}},
    {{grapeCell, grapeCell, grapeCell, grapeCell, grapeCell, grapeCell, grapeCell, grapeBoldCell, grapeBoldCell}},
};

constexpr COLORREF denim = 0x7E4703;
constexpr COLORREF faded = 0xFCEDDA;
constexpr ColourSpec blueJeansColours[] = {{ColourTarget::rowGrandTotal, 0xFFFFFF},
                                           {ColourTarget::columnGrandTotal, -1},
                                           {ColourTarget::columnGroup, denim, 0}};
constexpr auto blueJeansLines =
    linesIn(plum, 20, {{1, false}, {3, true}, {13, false}, {14, true}, {18, true}, {19, true}});
// The first row pair keeps the default fonts and changes only colour and alignment, which
// makeFormat sets apart from the font.
constexpr StyleSpec blueJeans{
    {.totalsOnTop = 1, .indentLabels = 1, .indent = 288},
    blueJeansColours,
    blueJeansLines,
    {{{{textDefault, plum, Align::left}, {fieldDefault, plum, Align::left}},
      {{textDefault}, {arial(240, true), denim, Align::left}},
      {{textDefault}, {arial(200, true, true), plum}}}},
    {{{{arialBlack(200), plum, Align::centred}, {arialBlack(200), plum, Align::centred}},
      {{arial(200, true), faded, Align::right},
       {arialBlack(240), faded, Align::centred, allRound(dottedLine, false, 0xFFFFFF)}},
      {{textDefault}, {arial(200, true), plum}}}},
    {{{arial(200)},
      {arial(240), faded},
      {arial(200)},
      {arial(200)},
      {arial(240), faded},
      {arial(200)},
      {arial(200)},
      {arial(240), faded},
      {arial(240, true), plum}}},
};

constexpr COLORREF orange = 0x3383FB;
constexpr COLORREF pale = 0xD6E6FE;
constexpr ColourSpec boarderOrangeColours[] = {{ColourTarget::columnGrandTotal, orange},
                                               {ColourTarget::rowGroup, orange, 1}};
// Of all the kinds, only the two horizontal grand-total lines are left on.
constexpr LineSpec boarderOrangeLines[] = {noneDrawn, {18, true}, {19, true}};
constexpr FormatSpec orangeBand{arial(320, true), pale, Align::left, background(orange)};
constexpr StyleSpec boarderOrange{
    {.margins = 0, .indentLabels = 1, .indent = 0},
    boarderOrangeColours,
    boarderOrangeLines,
    {{{{arial(200, true), 0, Align::left}, {arial(200, true), 0, Align::left}},
      {{textDefault}, {arial(240, true), 0x156DFF, Align::byDefault, borderColour(0xFFFFFF)}},
      {{textDefault}, {arial(240, true), 0, Align::left}}}},
    {{{{arial(280, true), pale, Align::left, background(orange)},
       {arial(280, true), pale, Align::left, background(orange)}},
      {{arial(200), 0, Align::centred}, orangeBand},
      {{arial(200), 0, Align::centred}, orangeBand}}},
    {{{arial(240, true), 0, Align::left},
      {arial(200), 0, Align::left},
      {arial(200), 0, Align::left},
      {arial(200), 0, Align::left},
      {arial(240), 0, Align::left},
      {arial(240), 0, Align::left},
      {arial(200), 0, Align::left},
      {arial(200), 0, Align::left},
      {arial(200), 0, Align::left}}},
};

// Indexed by the distance from GridStyle::silverSage1, so the order must match the enum up to
// boarderOrange; a new style has to go into both at the same place.
constexpr const StyleSpec* namedStyles[] = {&silverSage1, &silverSage2, &oldPhotograph, &sepia,     &honeyMustard,
                                            &dijon,       &beachBlue,   &grapeGelato,   &blueJeans, &boarderOrange};

/// The dark, middle and light colours of the Basic styles.
struct BasicColours
{
    // dark goes to both grand totals and to the backgrounds of the first label pair, middle to the
    // outermost row and column level, light to the second.
    std::int32_t dark, middle, light;
};
// One entry for each value from GridStyle::basicBlue to basicGrayScale, in enum order, because
// applyGridStyle indexes by the distance from basicBlue.
constexpr BasicColours basicColours[] = {
    {0x808080, 0xFF0000, 0xC0C0C0}, {0xBC7676, 0xD7ACAC, 0xF1E2E2}, {0xB77B00, 0xCD8B00, 0xE1E0DF},
    {0xA0A50A, 0xC6CA0B, 0xE6E6C8}, {0x53D7FD, 0x94E7FE, 0xA9EBFE}, {0x565889, 0x7B7DAC, 0xB4B5CF},
    {0x808080, 0xC0C0C0, 0xE8E8E8},
};

/// The kinds of the "Original" grid lines and of "all twenty".
constexpr int lineKindCount = static_cast<int>(gridLineKindCount);

// The public methods each write a whole style to the target; the private ones turn specs into the
// target's types. basic and named both start with original, so settings left by a style applied
// earlier do not show through.
class StyleBuilder
{
public:
    explicit StyleBuilder(GridStyleTarget& target) : m_target(target) {}

    void original()
    {
        m_target.setShowCellMargins(true);
        m_target.setColumnTotalsOnTop(false);
        m_target.setRowTotalsOnLeft(false);
        m_target.setIndentRowLabels(false);
        // Half an inch, at 1440 twips to the inch.
        m_target.setRowLabelIndent(720);
        // Covers each group the grid has, since the other styles colour at most the first two
        // levels and rely on the rest being reset here.
        for (std::uint16_t group = 0; group < m_target.getRowGroupCount(); ++group)
            m_target.setRowGroupColour(group, noGridColour);
        for (std::uint16_t group = 0; group < m_target.getColumnGroupCount(); ++group)
            m_target.setColumnGroupColour(group, noGridColour);
        m_target.setColumnGrandTotalColour(noGridColour);
        m_target.setRowGrandTotalColour(noGridColour);
        // Switches on all kinds with colour 0 and width 0; a style with fewer lines has to switch
        // the others off again.
        setLine({allKinds, true});
        // Without fonts the default formats cannot be built, so the format lists stay as they
        // were, while everything above has already taken effect.
        if (!m_target.fontManager())
            return;
        std::array<ObjectInGridFmtOptionsPair, 3> pairs;
        for (ObjectInGridFmtOptionsPair& pair : pairs)
            pair = makePair(defaultPair);
        m_target.setRowFormats(pairs);
        m_target.setColumnFormats(pairs);
        std::array<ObjectInGridFmtOptions, 9> cells;
        for (ObjectInGridFmtOptions& cell : cells)
            cell = makeFormat({summaryDefault});
        m_target.setCellFormats(cells);
    }

    void basic(const BasicColours& colours)
    {
        original();
        m_target.setShowCellMargins(false);
        m_target.setIndentRowLabels(true);
        m_target.setRowLabelIndent(0);
        m_target.setColumnGrandTotalColour(colours.dark);
        m_target.setRowGrandTotalColour(colours.dark);
        // Goes through the level setters rather than the group ones, so a target may override how
        // levels map to groups; by default index and colour pass straight on to the group setter.
        m_target.setRowLevelColour(0, colours.middle);
        m_target.setRowLevelColour(1, colours.light);
        m_target.setColumnLevelColour(0, colours.middle);
        m_target.setColumnLevelColour(1, colours.light);
        // Runs after original has switched on all twenty kinds, so twelve stay drawn.
        for (const int kind : {0, 1, 6, 7, 16, 17, 18, 19})
            setLine({kind, false});
        // Shared by rows and columns. Headings are aligned left, centred and right in turn, and
        // only the first pair has a background of its own.
        const std::array<PairSpec, 3> pairs = {{
            {{textDefault, 0, Align::left, background(colours.dark)},
             {fieldDefault, 0, Align::left, background(colours.dark)}},
            {{textDefault}, {fieldDefault, 0, Align::centred}},
            {{textDefault}, {fieldDefault, 0, Align::right}},
        }};
        // Given to cells 2 and 5 to 8, counted from 0; the other four set no background.
        constexpr BorderSpec white = background(0xFFFFFF);
        const std::array<FormatSpec, 9> cells = {{{arial(200, true, true)},
                                                  {arial(200, true, true)},
                                                  {arial(200, false, true), 0, Align::byDefault, white},
                                                  {arial(200, true, true)},
                                                  {arial(200, true, true)},
                                                  {arial(200, false, true), 0, Align::byDefault, white},
                                                  {arial(200, true), 0, Align::byDefault, white},
                                                  {arial(200, true), 0, Align::byDefault, white},
                                                  {arial(200), 0, Align::byDefault, white}}};
        setFormats(pairs, pairs, cells);
    }

    // Only options that the table gives are sent. Dijon, for example, turns margins off, puts
    // column totals on top, switches indenting on and sets 432 twips; silverSage1 sends neither
    // margins nor indent.
    void named(const StyleSpec& style)
    {
        original();
        const OptionSpec& options = style.options;
        if (options.margins >= 0)
            m_target.setShowCellMargins(options.margins != 0);
        if (options.totalsOnTop >= 0)
            m_target.setColumnTotalsOnTop(options.totalsOnTop != 0);
        if (options.indentLabels >= 0)
            m_target.setIndentRowLabels(options.indentLabels != 0);
        if (options.indent >= 0)
            m_target.setRowLabelIndent(options.indent);
        for (const ColourSpec& colour : style.colours) {
            switch (colour.target) {
            case ColourTarget::rowGroup: m_target.setRowLevelColour(colour.index, colour.colour); break;
            case ColourTarget::columnGroup: m_target.setColumnLevelColour(colour.index, colour.colour); break;
            case ColourTarget::rowGrandTotal: m_target.setRowGrandTotalColour(colour.colour); break;
            case ColourTarget::columnGrandTotal: m_target.setColumnGrandTotalColour(colour.colour); break;
            }
        }
        // Sent in table order, so for a kind that occurs twice the later entry wins; this is how
        // entries after noneDrawn take effect.
        for (const LineSpec& line : style.lines)
            setLine(line);
        setFormats(style.rows, style.columns, style.cells);
    }

private:
    void setLine(const LineSpec& line)
    {
        // The line style is fixed here: each predefined style uses single lines, so LineSpec has
        // no field for it.
        const auto set = [&](int kind) {
            m_target.setGridLine(static_cast<GridLineKind>(kind), line.drawn, line.colour, line.width,
                                 GridLineStyle::single);
        };
        if (line.kind != allKinds) {
            set(line.kind);
            return;
        }
        for (int kind = 0; kind < lineKindCount; ++kind)
            set(kind);
    }

    // Leaves the format's font untouched when there is no FontManager or when it yields no font.
    void setFont(ObjectInGridFmtOptions& format, const FontSpec& spec) const
    {
        FontManager* fonts = m_target.fontManager();
        if (!fonts)
            return;
        LogicalFont* font = nullptr;
        switch (spec.source) {
        case FontSource::face:
            // The family comes from gridFontFamily, and the weight is cast because braces refuse
            // to narrow an int.
            font = fonts->getFont({spec.face, gridFontFamily(spec.face)},
                                  {.size = spec.size,
                                   .weight = static_cast<std::uint16_t>(spec.bold ? FW_BOLD : FW_NORMAL),
                                   .italic = spec.italic});
            break;
        case FontSource::textDefault: font = getNewObjectDefaultFont(*fonts, NewObjectFontKind::text); break;
        case FontSource::fieldDefault: font = getNewObjectDefaultFont(*fonts, NewObjectFontKind::field); break;
        case FontSource::summaryDefault: font = getNewObjectDefaultFont(*fonts, NewObjectFontKind::summaryField); break;
        }
        if (!font)
            return;
        // The font's attributes go into the format one by one; colour is not among the arguments,
        // as makeFormat sets that from the spec.
        const CSCharFormat chars = font->getCharFormat();
        format.setFont(chars.mask, chars.faceName, chars.pitchAndFamily, chars.faceData, chars.size, chars.effects,
                       chars.weight);
    }

    ObjectInGridFmtOptions makeFormat(const FormatSpec& spec) const
    {
        ObjectInGridFmtOptions format;
        setFont(format, spec.font);
        // Follows setFont, so the spec's colour has the last word, also for the default fonts.
        format.setTextColour(spec.text);
        format.setAlignment(spec.alignment);
        if (spec.border.given)
            setGridObjectBorder(format, spec.border.sides);
        return format;
    }

    ObjectInGridFmtOptionsPair makePair(const PairSpec& spec) const
    {
        ObjectInGridFmtOptionsPair pair;
        pair.totalLabel = makeFormat(spec.totalLabel);
        pair.heading = makeFormat(spec.heading);
        // Both halves were just filled, so both flags go up; a pair made here is never half set.
        pair.totalLabelSet = true;
        pair.headingSet = true;
        return pair;
    }

    // Builds all the formats before the first setter runs. The lists live only until this method
    // returns, and the setters receive spans, so a target has to copy what it keeps.
    void setFormats(const std::array<PairSpec, 3>& rows, const std::array<PairSpec, 3>& columns,
                    const std::array<FormatSpec, 9>& cells)
    {
        std::array<ObjectInGridFmtOptionsPair, 3> rowPairs, columnPairs;
        for (std::size_t at = 0; at < rows.size(); ++at) {
            rowPairs[at] = makePair(rows[at]);
            columnPairs[at] = makePair(columns[at]);
        }
        std::array<ObjectInGridFmtOptions, 9> cellFormats;
        for (std::size_t at = 0; at < cells.size(); ++at)
            cellFormats[at] = makeFormat(cells[at]);
        m_target.setRowFormats(rowPairs);
        m_target.setColumnFormats(columnPairs);
        m_target.setCellFormats(cellFormats);
    }

    // Held by reference, so the target must outlive the builder; applyGridStyle keeps its builder
    // for one call only.
    GridStyleTarget& m_target;
};

} // namespace

// Compares the exact name, case included. A face not listed gives 0, which is FF_DONTCARE: "arial"
// yields 0, "Arial" FF_SWISS. The pitch bits stay 0 in either case.
std::uint8_t gridFontFamily(std::wstring_view face)
{
    if (face == L"Arial" || face == L"Arial Black" || face == L"Verdana")
        return FF_SWISS;
    return face == L"Times New Roman" ? FF_ROMAN : 0;
}

void applyGridStyle(GridStyle style, GridStyleTarget& target)
{
    StyleBuilder builder(target);
    const int index = static_cast<int>(style);
    // The ranges rely on the enum's values running on without gaps: silverSage1 plus 2 picks
    // namedStyles[2], oldPhotograph. A value outside them all changes nothing, not even back to
    // "Original".
    if (style == GridStyle::original)
        builder.original();
    else if (style >= GridStyle::basicBlue && style <= GridStyle::basicGrayScale)
        builder.basic(basicColours[index - static_cast<int>(GridStyle::basicBlue)]);
    else if (style >= GridStyle::silverSage1 && style <= GridStyle::boarderOrange)
        builder.named(*namedStyles[index - static_cast<int>(GridStyle::silverSage1)]);
}

} // namespace zentyr::ui
