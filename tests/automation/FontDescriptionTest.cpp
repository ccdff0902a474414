// The designer's font toolbar changes the selection of a text being edited; several paragraphs' settings are merged.

#include "automation/text/CMCSFontDescription.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "model/objects/text/RDParagraphFormat.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

/// The selection of a text being edited: what it was given, in order.
class EditedSelection final : public CharFormatTarget
{
public:
    // The mask names only face and size, yet effects and weight are filled in as well. The test
    // below can thus tell whether fields outside the mask survive a change.
    CSCharFormat current{.mask = CSCharFormat::faceBit | CSCharFormat::sizeBit,
                         .faceName = L"Arial",
                         .pitchAndFamily = 34,
                         .size = 200,
                         .effects = CSCharFormat::italicBit,
                         .weight = 400};
    // Grows by one entry for each applySelectionFormat call, so its size counts the changes sent
    // and back() is the latest.
    std::vector<CSCharFormat> applied;

    CSCharFormat getSelectionFormat() const override { return current; }
    // Leaves current untouched, so an applied change never feeds back into what getSelectionFormat
    // returns.
    void applySelectionFormat(const CSCharFormat& format) override { applied.push_back(format); }
};

TEST(FontDescription, ReadsTheSelectionOnceAndAppliesEachChangeButTheFontType)
{
    TestReport report;
    EditedSelection selection;
    const auto description = makeComObject<CMCSFontDescription>(report.document.get(), selection);
    Bstr face;
    ASSERT_EQ(description->get_faceName(face.put()), S_OK);
    EXPECT_EQ(face.view(), L"Arial");
    // Starts at a value other than the expected 0, which proves that the getter wrote its result.
    LONG value = -1;
    ASSERT_EQ(description->get_FontType(&value), S_OK);
    EXPECT_EQ(value, 0);
    BYTE pitch = 0;
    ASSERT_EQ(description->get_PitchAndFamily(&pitch), S_OK);
    EXPECT_EQ(pitch, 34);

    ASSERT_EQ(description->put_FontType(5), S_OK);
    ASSERT_EQ(description->get_FontType(&value), S_OK);
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(selection.applied.empty()) << "the font type changes no text";

    // Setting the mask is a change of its own and sends a format even before any weight is given.
    // With the weight that follows, two entries are expected.
    ASSERT_EQ(description->put_Mask(CSCharFormat::boldBit), S_OK);
    ASSERT_EQ(description->put_Weight(700), S_OK);
    ASSERT_EQ(selection.applied.size(), 2u);
    const CSCharFormat& bold = selection.applied.back();
    // The new mask replaces the initial face and size bits instead of being added to them, while
    // the face, size and effects values still travel along unchanged.
    EXPECT_EQ(bold.mask, CSCharFormat::boldBit);
    EXPECT_EQ(bold.weight, 700);
    EXPECT_EQ(bold.faceName, L"Arial");
    EXPECT_EQ(bold.size, 200);
    EXPECT_EQ(bold.effects, CSCharFormat::italicBit);

    // Not followed: a new description is asked for.
    selection.current.faceName = L"Courier New";
    // The selection now reports Courier New, so getting Arial shows that the answer comes from the
    // format read earlier.
    ASSERT_EQ(description->get_faceName(face.put()), S_OK);
    EXPECT_EQ(face.view(), L"Arial");
}

TEST(FontDescription, WithoutAReportDefinitionEveryMemberIsEPointer)
{
    EditedSelection selection;
    const auto description = makeComObject<CMCSFontDescription>(nullptr, selection);
    LONG value = 0;
    EXPECT_EQ(description->get_Size(&value), E_POINTER);
    EXPECT_EQ(description->put_Size(240), E_POINTER);
    // Fails too, although a font type never reaches the selection: the check for the report
    // definition covers it as well.
    EXPECT_EQ(description->put_FontType(1), E_POINTER);
    EXPECT_TRUE(selection.applied.empty());
}

RDParagraphFormat paragraph(HorizontalAlignment alignment, Twips leftIndent = 0)
{
    // Every group counts as present, and two paragraphs built here can differ only in alignment
    // and left indent.
    return {.mask = RDParagraphFormat::completeMask, .alignment = alignment, .leftIndent = leftIndent};
}

TEST(ParagraphFormat, MergingMarksTheGroupsThatDifferAsMixed)
{
    RDParagraphFormat merged = paragraph(HorizontalAlignment::left, 100);
    merged.merge(paragraph(HorizontalAlignment::right, 100));
    // Only the differing group loses its bit; its value becomes -1, compared as a number through
    // the cast.
    EXPECT_EQ(merged.mask, RDParagraphFormat::completeMask & ~RDParagraphFormat::alignmentBit);
    EXPECT_EQ(static_cast<std::int32_t>(merged.alignment), -1);
    EXPECT_EQ(merged.leftIndent, 100) << "the indents agree";

    // A group that the other lacks is mixed too; one that is mixed already stays so.
    RDParagraphFormat partial = paragraph(HorizontalAlignment::left);
    partial.mask = RDParagraphFormat::alignmentBit;
    merged.merge(partial);
    // The merged format had every group but alignment and the partial one has alignment alone, so
    // no group is common to both. The left indent drops from 100 to 0 with its bit.
    EXPECT_EQ(merged.mask, 0u);
    EXPECT_EQ(merged.leftIndent, 0);
    EXPECT_EQ(static_cast<std::int32_t>(merged.lineSpacingType), -1);
    EXPECT_EQ(static_cast<std::int32_t>(merged.readingOrder), -1);

    const RDParagraphFormat none = RDParagraphFormat::none();
    EXPECT_EQ(none.mask, 0u);
    EXPECT_EQ(static_cast<std::int32_t>(none.alignment), -1);
    EXPECT_EQ(none.lineSpacing, 0);
}

TEST(ParagraphFormat, ADifferenceCountsOnlyWhereTheOtherHasTheGroup)
{
    RDParagraphFormat mine = paragraph(HorizontalAlignment::left);
    RDParagraphFormat other = paragraph(HorizontalAlignment::right);
    // The alignment field still holds right; only its mask bit is gone, and that is enough for the
    // difference to be ignored.
    other.mask = RDParagraphFormat::indentsBit;
    EXPECT_FALSE(mine.differsIn(RDParagraphFormat::alignmentBit, other)) << "the other lacks it";
    EXPECT_FALSE(mine.differsInAny(other));
    other.mask |= RDParagraphFormat::alignmentBit;
    EXPECT_TRUE(mine.differsInAny(other));
    mine.mask = 0;
    // The left indents are both 0, so the missing bit alone makes the difference. The comparison
    // is therefore not symmetric.
    EXPECT_TRUE(mine.differsIn(RDParagraphFormat::indentsBit, other)) << "only this one lacks it";

    // Takes over the groups that the other has, together with their bits: the mask goes from 0 to
    // indents and alignment.
    mine.setFrom(other);
    EXPECT_EQ(mine.mask, RDParagraphFormat::indentsBit | RDParagraphFormat::alignmentBit);
    EXPECT_EQ(mine.alignment, HorizontalAlignment::right);
}

} // namespace
} // namespace zentyr::test
