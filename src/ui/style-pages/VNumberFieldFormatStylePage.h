// The Number page of the Format Editor, for objects that show numbers or currency amounts: the predefined styles
// (VNumberStyleList.h) and "Custom Style", the currency symbol of the system's default format, the prefix, suffix and
// suppression of a horizontal page number, and the sample. It edits the common kind and the number kind (the currency
// kind for amounts) of the sheet's field format in place.
//
//     VNumberFieldFormatStylePage page(sheet);
//     page.init(state, fields);                   // before the sheet opens: takes the formats of the state's value
//     type
#pragma once

#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "ui/style-pages/VNumberStyleList.h"
#include "ui/style-pages/VValueStylePage.h"

namespace zentyr::ui {

class VNumberFieldFormatStylePage final : public VValueStylePage
{
public:
    explicit VNumberFieldFormatStylePage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    BOOL onInitDialog() override;
    bool onKillActive() override;
    int fillList() override;
    int findEntry() const override;
    void applyEntry(int entry) override;
    void saveCopies() override;
    void restoreCopies() override;
    bool formatsHaveFormulas() const override;
    void showFormats() override;
    void onControl(int id, int code) override;
    void runCustomSheet() override;

private:
    void onShowSymbol();
    void onSymbolPlace(int id);
    void takePrefixAndSuffix();
    bool showsGroupName() const;

    VNumberStyleList m_styles;
    ValueType m_type = ValueType::number;
    RDCommonFieldFormat* m_common = nullptr;
    RDNumericFieldFormat* m_format = nullptr;
    RDCommonFieldFormat m_savedCommon;
    RDNumericFieldFormat m_savedFormat;
};

} // namespace zentyr::ui
