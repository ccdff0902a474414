// One link of a subreport: the field of the containing report whose current value a parameter of the subreport takes
// (the link parameter), and the subreport's field that the subreport's selection compares with that parameter (the
// select field), if it has one. The link list of a subreport object owns its items.
//
// An item holds its three fields through FieldRef slots, so it hears when one of them is deleted: it then lets go of
// all three and becomes incomplete, and the list drops it at the next purgeIncomplete. Renaming a field leaves the
// link as it is.
//
// The main field belongs to the containing report; the link parameter and the select field to the subreport. A link
// that has just been read knows only its main field, and the numbers of the other two: resolve ties them to the
// subreport's fields once the subreport's document has been read.
#pragma once

#include "fields/FieldKind.h"
#include "fields/FieldRef.h"
#include "fields/ValueType.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "support/objects/CSObjectWithDependencies.h"

#include <cstdint>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class RDFieldManager;
class RDReportDocument;

/// Value types that a link may pass between, and that a subreport's selection can compare: the same, or both numeric.
constexpr bool canBeLinked(ValueType main, ValueType parameter)
{
    return main == parameter || (isNumericType(main) && isNumericType(parameter));
}

class RDPromptingVarLinkItem final : public CSObjectWithDependencies
{
    DECLARE_PERSISTENT_CLASS(RDPromptingVarLinkItem, CSObjectWithDependencies)

public:
    /// The kind index of a link without select field.
    static constexpr std::int32_t noSelectField = -1;

    RDPromptingVarLinkItem() = default;
    RDPromptingVarLinkItem(RDPromptingVarFieldDefinition* parameter, RDFieldDefinition* mainField,
                           RDFieldDefinition* selectField);
    RDPromptingVarLinkItem(const RDPromptingVarLinkItem&) = delete;
    RDPromptingVarLinkItem& operator=(const RDPromptingVarLinkItem&) = delete;

    RDFieldDefinition* getMainField() const { return m_mainField.get(); }
    RDPromptingVarFieldDefinition* getLinkParameter() const { return m_parameter.get(); }
    /// Null for a link that only passes a value.
    RDFieldDefinition* getSelectField() const { return m_selectField.get(); }

    void setMainField(RDFieldDefinition* field) { m_mainField.set(field); }
    void setParameterField(RDPromptingVarFieldDefinition* parameter) { m_parameter.set(parameter); }
    /// Also takes the field's kind index, or noSelectField.
    void setSelectField(RDFieldDefinition* field);

    /// The link parameter's number, as it was when the item was last read or written.
    std::uint16_t getKey() const;
    /// Whether the link parameter is set and has that number.
    bool isKeyEqual(std::uint16_t key) const;
    bool isComplete() const { return m_mainField && m_parameter; }

    /// Ties the item to the parameter and select field of the subreport that has just been read. A select field that
    /// files of earlier versions did not store is derived from the parameter's name.
    void resolve(RDReportDocument& subreport);

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms. Each field is written through its own field manager; `main` is that of the containing report,
    // in which the main field is found again.

    /// Record 262. Refreshes the key and the select field's index first.
    Status writeItemRecords(CSRecordStream& stream);
    Status readItemRecords(CSRecordStream& stream, const RDFieldManager& main);
    /// The copy form, without versions. The main and select fields go by their kind, index and name, so that a pasted
    /// link finds a database column again by its name also when the link was the last to use it, and the column is
    /// therefore no longer counted among the indexes.
    Status writeArchive(CSArchive& archive);
    Status readArchive(CSArchive& archive, const RDFieldManager& main);
    /// Loads the form of older report files; storing in it is Status::notSupported.
    Status serialize(CSArchive& archive) override;

private:
    /// The select field that a parameter named "Pm-" + name ("??" + counter) stands for, if any.
    RDFieldDefinition* deriveSelectField(RDFieldManager& subreport) const;
    /// Takes the parameter's number and the select field's index in its kind anew. A select field that is in no
    /// list is written as none.
    void refreshStoredNumbers();

    std::uint16_t m_key = 0;
    std::int32_t m_selectKind = noSelectField;
    std::uint16_t m_selectIndex = 0;
    /// The select field's name, where a copy gave it.
    std::wstring m_selectName;
    /// Read from a copy, which always says whether the link selects on a field: nothing is derived from the
    /// parameter's name then, as it is for a link of a file.
    bool m_selectStated = false;
    FieldRef<> m_mainField{this};
    FieldRef<RDPromptingVarFieldDefinition> m_parameter{this};
    FieldRef<> m_selectField{this};
};

} // namespace zentyr
