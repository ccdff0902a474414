// The text editor of an SQL expression field in the workshop's pane: the expression is checked by the database that
// will compute it, its fields are written quoted as the database quotes names, and Save is one "Edit SQL Expression"
// command of the document's history (in single-formula mode the caller records the change). It has no syntax to
// choose and no comments.
//
//     VSQLExpressionEditorFrame editor(expression, fields, database, &workshop);
//     RETURN_IF_ERROR(editor.createFrame(pane, rect));
#pragma once

#include "ui/workshop/VEditorFrame.h"

namespace zentyr {
class DBDatabaseDefinition;
class RDSQLExpressionFieldDefinition;
} // namespace zentyr

namespace zentyr::ui {

class VSQLExpressionEditorFrame final : public VEditorFrame
{
public:
    VSQLExpressionEditorFrame(RDSQLExpressionFieldDefinition& expression, RDFieldManager& fields,
                              const DBDatabaseDefinition& database, VFormulaWorkshopFrame* workshop);
    ~VSQLExpressionEditorFrame() override;

    int queryClose(bool discard) override;
    bool save(bool askOnError) override;
    void updateCaption() override;
    void check() override;
    void showErrorRecord(const CSErrorRef& error) override;

protected:
    std::wstring objectText() const override;
    Status checkText(const std::wstring& text) override;
    void applyLanguage() override;
    void afterLoad() override;
    std::wstring registryName() const override { return L"Formula Workshop\\SQL\\ToolBar"; }
    Status createTrees() override;
    FieldKind objectKind() const override { return FieldKind::sqlExpression; }
    bool hasComments() const override { return false; }
    std::wstring valueLiteral(ValueType type, const void* bytes) const override;
    bool getDragText(EditorTree tree, HTREEITEM item, std::wstring& text, bool& caretMarker) const override;

private:
    void showCheckError();

    RDSQLExpressionFieldDefinition& m_expression;
    const DBDatabaseDefinition& m_database;
};

} // namespace zentyr::ui
