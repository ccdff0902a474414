// A field object's field and formats. Its measures are in FieldObjectLayout.cpp, its stored forms in
// FieldObjectStorage.cpp.
#include "model/objects/field/RDFieldObject.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectClassIds.h"
#include "model/objects/ObjectFormats.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectMessages.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

// Fallback of baseNameFor(): it serves without a field, under the 8.0 naming convention, and where
// stripping leaves nothing of the field's name.
constexpr wchar_t plainBaseName[] = L"Field";

/// A group's name stands among other text, where a symbol at the object's edge would be far from the amount.
void floatCurrencySymbol(RDNumericFieldFormat& format)
{
    // A symbol that is already floating, or a format with no fixed symbol, stays as it is.
    if (format.currencySymbolType == CurrencySymbolType::fixed)
        format.currencySymbolType = CurrencySymbolType::floating;
}

// Changes the number part and the currency part alike, so the result does not depend on the type
// that the field has now.
void floatCurrencySymbols(RDFieldFormat& format)
{
    floatCurrencySymbol(format.number());
    floatCurrencySymbol(format.currency());
}

StringId typeText(ValueType type)
{
    switch (type) {
    case ValueType::currency: return ObjectText::currencyType;
    case ValueType::boolean: return ObjectText::booleanType;
    case ValueType::date: return ObjectText::dateType;
    case ValueType::time: return ObjectText::timeType;
    case ValueType::string: return ObjectText::stringType;
    case ValueType::transientMemo:
    case ValueType::persistentMemo: return ObjectText::memoType;
    case ValueType::dateTime: return ObjectText::dateTimeType;
    // Currency has a case of its own above, so it does not end up here as a plain number. What is
    // neither listed nor numeric has no text.
    default: return isNumericType(type) ? ObjectText::numberType : StringId::none;
    }
}

} // namespace

RDFieldObject::RDFieldObject()
    : m_fontColour(std::make_unique<RDFontColour>()), m_fieldFormat(std::make_unique<RDFieldFormat>())
{}

RDFieldObject::RDFieldObject(RDSection* section, RDFieldDefinition& field, const FieldObjectStyle& style, bool makeName)
    : RDReportObject(section, style.objectFormat, style.border),
      m_fontColour(std::make_unique<RDFontColour>(style.font, style.colour)),
      m_fieldFormat(copyOrDefault(style.fieldFormat))
{
    // A formula that does not suit the field stays, so that the user can mend it.
    ignoreStatus(setFieldDefinition(&field));
    if (style.objectFormat && field.isMemoType())
        designObjectFormat().canGrow = true;
    // The field must be set by now, since showsGroupName() asks it. The qualified name says which
    // version runs: a virtual call made during construction would not reach an override in a
    // derived class either.
    ignoreStatus(RDFieldObject::applyGroupNameDefaults());
    // A member of a grid passes false and gets no name here.
    if (makeName)
        uniqueName().get();
}

RDFieldObject::~RDFieldObject()
{
    // First, so that no notice reaches an object that is half destroyed.
    m_highlighting.assign({});
    m_field.reset();
}

// The field

Status RDFieldObject::setFieldDefinition(RDFieldDefinition* field)
{
    // Compared before the new field is set, because afterwards the two would always be equal.
    const bool isChange = field != m_field.get();
    m_field.set(field);
    if (!field)
        return Status::ok;

    const Status status = attachFormulas();
    if (isChange && !getHighlightingItems().empty()) {
        // For the highlighting items another field counts as a change of value type, with the new
        // field as the sender. Their formulas are then made again, but a failure there is dropped:
        // the caller gets only the status of attachFormulas().
        m_highlighting.notify(*field, Notice::valueTypeChanged, field);
        ignoreStatus(rebuildHighlighting());
    }
    return status;
}

ValueType RDFieldObject::getValueType() const
{
    return m_field ? m_field->getValueType() : ValueType::unknown;
}

ValueType RDFieldObject::getDataValueType() const
{
    return m_field ? m_field->getDataValueType() : ValueType::unknown;
}

Status RDFieldObject::setContainerSection(RDSection* section)
{
    if (section == getSection())
        return Status::ok;
    RETURN_IF_ERROR(RDReportObject::setContainerSection(section));

    const auto* summary = objectCast<RDSummaryFieldDefinition>(m_field.get());
    // Only a summary whose key names an area pair depends on where the object stands. It is
    // exchanged for the matching summary of the new section's pair; other fields move unchanged.
    if (!section || !summary || !summary->getKey().areaPair)
        return Status::ok;
    RDSummaryFieldDefinition* moved = nullptr;
    // Where the section can have no such summary, the object goes on showing the one that it has.
    if (succeeded(getFieldManager()->getSummaryFieldForPair(*summary, *section->getAreaPair(), moved)))
        ignoreStatus(setFieldDefinition(moved));
    return Status::ok;
}

void RDFieldObject::collectFieldReferences(FieldCollector& collector) const
{
    RDReportObject::collectFieldReferences(collector);
    // The getters give a runtime override where there is one, so its condition formulas are
    // visited in place of the design format's.
    getFontColour()->visitConditionFormulas(collector);
    getFieldFormatOptions()->visitConditionFormulas(collector);
    collector.add(m_field.get());
}

bool RDFieldObject::isExportedWhenHidden() const
{
    return m_field && m_field->dependsOnSinglyUsedDatabaseField();
}

bool RDFieldObject::hasPrintTimeSideEffects() const
{
    return m_field && m_field->hasPrintTimeSideEffects();
}

bool RDFieldObject::assignsSharedVariable() const
{
    return m_field && m_field->assignsSharedVariable();
}

// Following the field

void RDFieldObject::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    const bool isFromField = &sender == m_field.get();
    // Returns at once, because removeFromReport() may have destroyed this object and no member may
    // be touched after it.
    if (isFromField && (notice == Notice::senderDestroyed || notice == Notice::fieldRemoved))
        return removeFromReport();

    // Asked for any sender, not just the object's own field, and before the test below that ends
    // the work for other senders.
    if (m_highlighting.notify(sender, notice, m_field.get())) {
        ignoreStatus(rebuildHighlighting());
        announceChange(ViewHint::objectProperty, CSSnapshotChangeData(*this));
    }
    if (!isFromField)
        return;

    // The data of this notice is the old type, while the field itself already reports the new one.
    // A new length or new parameter options leave the format alone but still have the formulas
    // attached again; other notices end here.
    if (notice == Notice::valueTypeChanged)
        followValueType(static_cast<ValueType>(data));
    else if (notice != FieldNotice::lengthChanged && notice != FieldNotice::parameterOptionsChanged)
        return;
    // A formula that no longer suits the field stays, so that the user can mend it.
    ignoreStatus(attachFormulas());
    ignoreStatus(rebuildHighlighting());
    announceChange(ViewHint::objectContent, CSOwnedChangeData(*this));
}

void RDFieldObject::removeFromReport()
{
    RDReportDefinition* report = getReportDefinition();
    // Looked up before the field is released and before anything is deleted.
    RDFieldHeadingObject* heading = RDFieldHeadingObject::findHeadingOf(*this);
    m_field.reset();

    // An object that is not in the report yet, or no longer, is someone else's to destroy.
    if (RDObjectLocator locator; !report || !report->makeObjectLocator(*this, locator))
        return;
    // The heading goes first, since this object may not outlive its own deletion.
    if (heading)
        ignoreStatus(report->deleteObject(*heading, true));
    // Has to stay the last statement: the object may be destroyed when the call returns.
    ignoreStatus(report->deleteObject(*this, true));
}

// Converts the design format from `oldType` to the field's present type. m_field is not null here,
// as the caller has just matched the sender against it.
void RDFieldObject::followValueType(ValueType oldType)
{
    // A template's placeholder has no type of its own, and the format is meant for the field that will replace it.
    if (m_field->isTemplateField())
        return;
    const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
    const bool keepsLook = isTextType(oldType) && isTextType(getValueType());
    // From one text type to another the format is kept untouched. Otherwise it is adapted, and
    // where that fails it is replaced by the defaults of the new type.
    if (!keepsLook && failed(defaults.adaptToValueTypeChange(*m_fieldFormat, oldType, getValueType())))
        defaults.copyToFieldFormat(*m_fieldFormat, getValueType());
    // Comes last, because both the adapting and the defaults may bring back a fixed symbol.
    if (showsGroupName())
        floatCurrencySymbols(*m_fieldFormat);
}

bool RDFieldObject::showsGroupName() const
{
    return m_field && m_field->isGroupNameField();
}

bool RDFieldObject::followSystemDefaults()
{
    // The flag is read from the design format; a runtime override has no say. The result tells the
    // callers whether the format was written anew.
    if (!m_field || !m_fieldFormat->common().useSystemDefaults)
        return false;
    getDefaultFieldFormats().initialiseFieldFormat(*m_fieldFormat, getValueType());
    // The numeric part is asked for only when the type is numeric, and only that part is changed.
    if (showsGroupName() && isNumericType(getValueType()))
        floatCurrencySymbol(m_fieldFormat->numeric(getValueType()));
    return true;
}

Status RDFieldObject::applyGroupNameDefaults()
{
    if (showsGroupName()) {
        // Does not test useSystemDefaults first, as followSystemDefaults() does. The symbols are
        // floated afterwards, so that the defaults cannot undo it.
        getDefaultFieldFormats().applyToFieldFormat(*m_fieldFormat, getValueType());
        floatCurrencySymbols(*m_fieldFormat);
    }
    return Status::ok;
}

Status RDFieldObject::validate()
{
    // The order of the operands matters: followSystemDefaults() rewrites the format, so it may run
    // only once the field is known to be a group's name.
    if (showsGroupName() && followSystemDefaults())
        ignoreStatus(rebuildHighlighting());
    return Status::ok;
}

void RDFieldObject::refreshDefaultFormats()
{
    if (followSystemDefaults())
        announceChange(ViewHint::objectContent, CSOwnedChangeData(*this));
}

// Formats

Status RDFieldObject::attachFormulas()
{
    Status result = Status::ok;
    // All three calls run before the loop looks at the first status, so one failure does not keep
    // the other formulas from being attached. If several fail, the last one counts: with failures
    // in the font colour and the field format, the field format's status is returned.
    for (const Status status :
         {attachFormat(*this, *m_fontColour), attachFormat(*this, *m_fieldFormat), attachObjectFormulas()}) {
        if (failed(status))
            result = status;
    }
    return result;
}

RDFontColour* RDFieldObject::getFontColour() const
{
    // An override hides the design format until clearRuntimeOverrides() drops it.
    return m_runtimeFontColour ? m_runtimeFontColour.get() : m_fontColour.get();
}

LogicalFont* RDFieldObject::getFont() const
{
    return getFontColour()->getFont();
}

Status RDFieldObject::setFontColour(const RDFontColour& fontColour)
{
    assignFormat(*this, *m_fontColour, m_runtimeFontColour, fontColour);
    return Status::ok;
}

Status RDFieldObject::setTextColour(COLORREF colour)
{
    changeableFormat(*this, *m_fontColour, m_runtimeFontColour).colour = colour;
    return Status::ok;
}

RDFieldFormat* RDFieldObject::getFieldFormatOptions() const
{
    return m_runtimeFieldFormat ? m_runtimeFieldFormat.get() : m_fieldFormat.get();
}

Status RDFieldObject::setFieldFormat(const RDFieldFormat& format)
{
    assignFormat(*this, *m_fieldFormat, m_runtimeFieldFormat, format);
    return Status::ok;
}

// Stops at the first failure and keeps what was taken until then. Where the model has no field
// format or font colour, this object's own stays.
Status RDFieldObject::takeLookOf(const RDReportObject& model)
{
    RETURN_IF_ERROR(setObjectFormat(model.getObjectFormat()));
    RETURN_IF_ERROR(setAdornment(model.getAdornment()));
    if (const RDFieldFormat* format = model.getFieldFormatOptions())
        RETURN_IF_ERROR(setFieldFormat(*format));
    if (const RDFontColour* fontColour = model.getFontColour())
        RETURN_IF_ERROR(setFontColour(*fontColour));
    return Status::ok;
}

Status RDFieldObject::setHighlightingItems(const HighlightingItems& items)
{
    // The clones are complete before assign() replaces the old items, so `items` may be this
    // object's own list as getHighlightingItems() returns it.
    HighlightingItems copies;
    for (const auto& item : items)
        copies.push_back(item->clone());
    m_highlighting.assign(std::move(copies));
    return rebuildHighlighting();
}

bool RDFieldObject::hasRuntimeOverrides() const
{
    return RDReportObject::hasRuntimeOverrides() || m_runtimeFontColour || m_runtimeFieldFormat;
}

void RDFieldObject::clearRuntimeOverrides()
{
    m_runtimeFontColour.reset();
    m_runtimeFieldFormat.reset();
    RDReportObject::clearRuntimeOverrides();
}

// Names

std::wstring RDFieldObject::baseNameFor(const RDFieldDefinition* field)
{
    if (!field || isUse80BaseNamingConvention())
        return plainBaseName;

    const auto* summary = objectCast<RDSummaryFieldDefinition>(field);
    std::wstring name = summary ? summary->getPlainName() : field->getFullName();
    // Everything before the first letter goes, then whatever is neither letter nor digit: "1st
    // Order-ID 2" becomes "stOrderID2". A name without a letter is erased completely and gives the
    // plain base name.
    name.erase(name.begin(), std::ranges::find_if(name, isLetter));
    std::erase_if(name, [](wchar_t character) { return !isLetterOrDigit(character); });
    return name.empty() ? plainBaseName : name;
}

std::wstring RDFieldObject::getBaseName() const
{
    return baseNameFor(m_field.get());
}

bool RDFieldObject::hasObjectFormatText(std::wstring& text) const
{
    // The base class's text takes precedence; the field's name with its type in brackets is used
    // only when there is none. The result is true even without a field, when `text` is as the base
    // class left it.
    if (!RDReportObject::hasObjectFormatText(text) && m_field)
        text = m_field->getName() + L" (" + loadString(typeText(getValueType())) + L")";
    return true;
}

const ObjectKindRow& RDFieldObject::kind() const
{
    return ObjectKinds::field;
}

} // namespace zentyr
