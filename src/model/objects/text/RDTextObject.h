// A block of formatted text, which may have fields embedded in it.
//
// The text itself is an RDParagraphList. Every change that affects measures lays it out again at once, for the report's
// printer. While the section is being formatted, the text, font, colour, alignment and two of the options can be
// overridden for the instance that is being printed.
#pragma once

#include "interfaces/EpfRecords.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDParagraphFormat.h"
#include "model/objects/text/RDTextLayout.h"
#include "model/objects/text/RDTextObjectOptions.h"
#include "pages/fonts/LogicalFont.h"

namespace zentyr {

/// The look of characters: that which a whole text has in common, or that which it is to be given.
struct CharacterStyle
{
    CSCharFormat format = {};
    // Each is missing where it is mixed, or not to be changed.
    std::optional<COLORREF> colour = std::nullopt;
    std::optional<Twips> spacing = std::nullopt;
};

struct LineSpacing
{
    std::int32_t value = singleLineSpacing;
    LineSpacingType type = LineSpacingType::multiple;

    bool operator==(const LineSpacing&) const = default;
};

enum class IndentKind { firstLine = 0, left = 1, right = 2 };

class RDTextObject : public RDReportObject
{
    DECLARE_PERSISTENT_CLASS(RDTextObject, RDReportObject)

public:
    RDTextObject();
    /// Without content: initContent or setContent comes next.
    explicit RDTextObject(RDSection* section);
    ~RDTextObject() override;

    /// In the font and colour that the options give new text objects.
    static std::unique_ptr<RDTextObject> createTextObject(RDSection& section, std::wstring_view text = {});
    static std::unique_ptr<RDTextObject> createTextObjectWithText(RDSection& section, std::wstring_view text,
                                                                  LogicalFont* font, COLORREF colour);

    // Content and layout

    RDParagraphList* getContent() const { return m_content.get(); }
    /// Drops the layout, and marks the document as modified.
    void setContent(RDParagraphList* content);
    /// Appends a paragraph for each line of the text.
    void initContent(std::wstring_view text, LogicalFont* font, COLORREF colour);

    /// Null until the text has been laid out, and after a change that did not lay it out again.
    RDTextLayout* getLayout() const { return m_layout.get(); }
    void setLayout(RDTextLayout* layout) { m_layout.reset(layout); }
    /// Lays the text out; without a usable printer it does nothing. With `fitHeight`, an object that has room for only
    /// one line is filled to its edge instead of to the last whole word.
    Status updateParagraphs(bool fitHeight = true);
    /// Only if the text has embedded fields, whose names or samples may have changed.
    void relayoutFields();

    // Text

    /// Embedded fields appear in braces.
    std::wstring getText(bool withBreaks = true) const;
    /// Replaces all of it. The new text looks as the beginning of the old one did.
    Status setText(std::wstring_view text);

    std::size_t getFieldElementCount() const { return fieldElements().size(); }
    /// Null past the end.
    RDFieldElement* getFieldElement(std::size_t index) const;
    /// Both give false when the text has no such element, and neither lays it out.
    bool removeElement(const RDParagraphElement& element);
    bool removeFieldElement(std::size_t index);

    // Options

    bool getSuppressIfDuplicated() const;
    void setSuppressIfDuplicated(bool suppress);
    std::uint16_t getMaxNumberOfLines() const;
    void setMaxNumberOfLines(std::uint16_t count);
    RDTextObjectOptions getOptions() const;
    void setOptions(const RDTextObjectOptions& options);
    /// A text without fields is the same in each instance, and is never taken for a duplicate.
    bool isSuppressedAsDuplicate() const { return getSuppressIfDuplicated() && hasEmbeddedField(); }

    // Characters. Getters look at the first element, and have no answer without one; setters change all elements.

    LogicalFont* getFont() const override;
    Status setFont(LogicalFont& font);
    std::optional<CSCharFormat> getCharFormat() const;
    /// Status::notSupported for a format that is not complete.
    Status setFontFromCharFormat(const CSCharFormat& format);
    std::optional<COLORREF> getTextColour() const;
    void setTextColour(COLORREF colour);
    /// With its formulas. The text is not laid out.
    void applyFontColour(const RDFontColour& fontColour);
    std::optional<Twips> getCharacterSpacing() const;
    Status setCharacterSpacing(Twips spacing);
    CharacterStyle getCommonCharFormat() const;
    Status setCharFormat(const CharacterStyle& style, bool relayout = true);

    // Paragraphs. Without an index, getters look at the first and setters change all.

    std::optional<HorizontalAlignment> getHorAlignment() const;
    Status setHorAlignment(HorizontalAlignment alignment);
    std::optional<Twips> getIndent(IndentKind kind) const;
    Status setIndent(IndentKind kind, Twips indent);
    std::optional<LineSpacing> getLineSpacing() const;
    Status setLineSpacing(LineSpacing spacing);
    std::optional<RDParagraphFormat> getParagraphFormat(std::size_t index) const;
    std::optional<RDParagraphFormat> getCommonParagraphFormat() const;
    /// Both say whether anything changed.
    bool setParagraphFormat(const RDParagraphFormat& format, std::size_t index, bool relayout = true);
    bool setParagraphFormatAll(const RDParagraphFormat& format, bool relayout = true);

    /// What the Format event has set for this instance.
    struct Overrides
    {
        std::optional<std::wstring> text;
        RefPtr<LogicalFont> font;
        std::optional<COLORREF> colour;
        std::optional<HorizontalAlignment> alignment;
        std::optional<bool> suppressIfDuplicated;
        std::optional<std::uint16_t> maxNumberOfLines;
    };
    const Overrides& getOverrides() const { return m_overrides; }

    // RDReportObject
    const ObjectKindRow& kind() const override;
    /// Not in a grid's section heading, which makes its own texts.
    bool isTransferable() const override { return RDReportObject::isTransferable() && !isInGridSectionHeading(); }
    bool canGrowApplies() const override { return true; }
    bool hasObjectFormatText(std::wstring& text) const override;
    RDReportObject* getContainingObject() const override;
    Status setContainerSection(RDSection* section) override;

    bool allowsMove() const override;

    void setSize(TwipsSize size) override;
    std::optional<TwipsSize> getNaturalSize() const override;
    std::optional<Twips> getBaseline() const override;

    bool hasEmbeddedField() const override { return m_content && m_content->hasFieldElement(); }
    void collectFieldReferences(FieldCollector& collector) const override;
    bool isExportedWhenHidden() const override;
    void refreshTextLayout() override;
    void refreshDefaultFormats() override;
    void clearRuntimeOverrides() override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;
    /// The row's record, or the one of a text with embedded fields.
    EpfTag getPageTag() const;
    Status writePageRecord(CSRecordStream& stream) override;

    Status writeRecords(CSRecordStream& stream) const override;
    /// Makes a text object or a field heading, as the record says.
    static Status readTextObject(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDReportObject>& object);
    Status serialize(CSArchive& archive) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

    HRESULT applyRepositoryObject(IUnknown* metadata, bool isNewObject) override;
    HRESULT fillRepositoryObject(IUnknown* metadata) const override;
    HRESULT getRepositoryClassId(CLSID& classId) const override;

protected:
    /// What a text's record says of the records that follow it.
    struct Body
    {
        std::uint16_t paragraphCount = 0;
        bool isHeading = false;
    };

    std::wstring getBaseName() const override;

    /// In the font and colour that the options give new objects of that kind.
    void initDefaultContent(std::wstring_view text, NewObjectFontKind kind);

    Status writeBody(CSRecordStream& stream) const;
    Status readBody(CSRecordStream& stream, Body& body);
    Status writePartRecords(CSRecordStream& stream) const override;
    Status readContentRecords(CSRecordStream& stream, RDSection& section, const Body& body);

    /// The records between the paragraphs and the closing record, which only a heading has.
    virtual Status writeHeadingRecord(CSRecordStream& /*stream*/) const { return Status::ok; }
    virtual Status readHeadingRecord(CSRecordStream& /*stream*/) { return Status::ok; }

private:
    /// The design values that are stored beside the paragraphs.
    struct Settings
    {
        bool suppressIfDuplicated = false;
        bool suppressEmbeddedFieldBlankLines = false;
        std::uint16_t maxNumberOfLines = 0;
        std::int32_t reserved = 0; ///< Only carried through the stored forms.
    };

    std::vector<RDParagraphElement*> elements() const;
    std::vector<RDFieldElement*> fieldElements() const;
    std::span<const std::unique_ptr<RDParagraph>> paragraphs() const;
    RDParagraphElement* firstElement() const { return m_content ? m_content->getFirstElement() : nullptr; }
    void attachContent(RDParagraphList* content);
    Status layOut(bool fitHeight, RefPtr<RDTextLayout>& layout) const;
    Status ensureLayout() const;
    Status writeLines(CSRecordStream& stream) const;

    Settings m_settings;
    Overrides m_overrides;
    RefPtr<RDParagraphList> m_content;
    mutable RefPtr<RDTextLayout> m_layout;
};

} // namespace zentyr
