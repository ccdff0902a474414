// RDFieldManager: carrying new names into formula texts, and database fields over to other columns.
#include "fields/RDFieldManager.h"

#include "fields/FieldRenaming.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"

namespace zentyr {
namespace {

// Each formula keeps its own syntax, and `setText` is called even when the rewrite gives back the
// same text. `rewrite` takes the text and its syntax, and returns the whole new text.
template <typename Rewrite>
void rewriteFormulas(const RDFieldManager& manager, Rewrite rewrite)
{
    manager.forEachField(FieldKind::formula, [&](RDFieldDefinition& field) {
        auto& formula = static_cast<RDFormulaFieldDefinition&>(field);
        formula.setText(rewrite(formula.getText(), formula.getSyntax()), formula.getSyntax());
        return true;
    });
}

void renameColumnInFormulas(const RDFieldManager& manager, const ColumnRename& rename, bool qualified)
{
    rewriteFormulas(manager, [&](std::wstring_view text, FormulaSyntax syntax) {
        return renameColumnInText(text, syntax, rename, qualified);
    });
}

/// A new text takes the code from a formula and from those that name it, and only a new type would give theirs back.
void compileFormulasWithoutCode(const RDFieldManager& manager)
{
    manager.forEachField(FieldKind::formula, [](RDFieldDefinition& field) {
        auto& formula = static_cast<RDFormulaFieldDefinition&>(field);
        if (formula.isUsed() && !formula.isCompiled())
            ignoreStatus(formula.compile());
        return true;
    });
}

} // namespace

// For a database field the two names are those of a table, compared below with `getTableName`; for
// other kinds they are names of the field itself. The texts are rewritten first, then the table
// names, and the host is told last, when the manager's own fields already agree.
void RDFieldManager::renameFieldReferences(std::wstring_view oldNameView, std::wstring_view newNameView, FieldKind kind)
{
    // Copied, since either may be the name of something that is about to change.
    const std::wstring oldName(oldNameView);
    const std::wstring newName(newNameView);
    // A kind whose names carry no prefix is left alone unless it is the database kind.
    if (oldName == newName || (kind != FieldKind::database && namePrefix(kind).empty()))
        return;

    rewriteFormulas(*this, [&](std::wstring_view text, FormulaSyntax syntax) {
        return renameFieldInText(text, syntax, oldName, newName, kind);
    });
    if (kind == FieldKind::database) {
        for (RDDatabaseFieldDefinition* field : fields<RDDatabaseFieldDefinition>()) {
            if (field->getTableName() == oldName)
                field->setTableName(newName);
        }
    }
    if (getHost())
        getHost()->onFieldRenamed(oldName, newName, kind);
}

void RDFieldManager::renameDatabaseFieldReferences(const ColumnRename& rename, bool qualified)
{
    // Only the pair of names in use is compared. A column that goes from Orders.Id to Invoices.Id
    // has changed when `qualified` is true, but not when it is false, since Id stays Id; then
    // neither the formulas nor the host hear of it.
    if (qualified ? rename.oldQualifiedName == rename.newQualifiedName : rename.oldName == rename.newName)
        return;

    renameColumnInFormulas(*this, rename, qualified);
    if (getHost())
        getHost()->onColumnRenamed(rename);
}

// False means only that no field has the old column's qualified name. True says that the field was
// found and moved, even if it disappeared on the way.
bool RDFieldManager::remapDatabaseField(const DatabaseColumn& oldColumn, const DatabaseColumn& newColumn,
                                        bool renameInReport)
{
    const ColumnRename rename{oldColumn.qualifiedName(), newColumn.qualifiedName(), oldColumn.name, newColumn.name};
    RDDatabaseFieldDefinition* field = findDatabaseFieldByName(rename.oldQualifiedName);
    if (!field)
        return false;

    // Type and length are taken before `setColumn` replaces them, as they decide below which
    // notice goes out.
    const ValueType oldType = field->getValueType();
    const std::int32_t oldLength = field->getLength();
    const bool isRenamed = rename.oldQualifiedName != rename.newQualifiedName;
    const FieldWatch watch(field);

    // First, so that whatever the renaming compiles finds this field under its new name, and makes no second one.
    field->setColumn(newColumn);
    // With `renameInReport` false the formulas still follow the column, but the host is not told.
    if (isRenamed && renameInReport)
        renameDatabaseFieldReferences(rename);
    else if (isRenamed)
        renameColumnInFormulas(*this, rename, true);
    // The rewriting can end the field's life, so the raw pointer is used again only while the
    // watch holds.
    if (!watch)
        return true;

    // A new type takes precedence: a length that changed along with it is not announced
    // separately. The notice carries the old type or length; dependents can ask the field for the
    // new one.
    if (field->getValueType() != oldType)
        field->notifyDependents(Notice::valueTypeChanged, static_cast<NoticeData>(oldType));
    else if (field->getLength() != oldLength)
        field->notifyDependents(FieldNotice::lengthChanged, oldLength);
    // Checked again, because a dependent may have let go of the field during the notice before.
    if (watch && isRenamed)
        field->notifyDependents(FieldNotice::columnRenamed);
    // Last, so that the dependents have heard of the change before any formula is compiled. A
    // formula that fails to compile does not change the result.
    if (isRenamed)
        compileFormulasWithoutCode(*this);
    return true;
}

bool RDFieldManager::removeDatabaseFieldForColumn(const DatabaseColumn& column)
{
    // The use keeps the field alive while the host takes it out of its objects, even if those held
    // the last other uses.
    FieldUse field(findDatabaseFieldByName(column.qualifiedName()));
    if (!field)
        return false;

    if (getHost())
        getHost()->removeFieldFromObjects(*field);
    // Giving up the use may already delete the field. The watch tells whether it is still there,
    // and only then is it removed explicitly.
    const FieldWatch watch(field.get());
    field.reset();
    if (watch)
        removeField(*watch.get());
    return true;
}

} // namespace zentyr
