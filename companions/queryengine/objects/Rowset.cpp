/*
 * Runs a plan and steps through its rows, letting go of the cursor as soon as there is no current
 * row. Control goes from start to reachFirstRow, here or in the background, and then to
 * takeCursor, after which moveNext goes from row to row. A null m_cursor means that there is no
 * current row, and m_pending tells whether one may still come. What the background has reached
 * becomes visible when isExecuting collects it.
 */
#include "companions/queryengine/objects/Rowset.h"

#include "companions/queryengine/Names.h"
#include "companions/queryengine/session/XmlFile.h"

namespace zentyr::qe {

Rowset::Rowset(Plan plan, std::vector<ComPtr<IQEField>> fields, std::vector<Term> terms, std::uint32_t maximumRows)
    : m_plan(std::move(plan)), m_fields(std::move(fields)), m_terms(std::move(terms)), m_maximumRows(maximumRows)
{}

void Rowset::start(bool asynchronous)
{
    // A plan bound to this thread is run at once even when the caller asked for an asynchronous
    // start.
    if (!asynchronous || m_plan.staysOnThisThread)
        return takeCursor(reachFirstRow());

    m_pending = std::make_unique<BackgroundStart>([this] { return reachFirstRow(); });
    // What fails at once fails here, where the caller knows how to log on again.
    takePendingIfEnded();
}

void Rowset::takePendingIfEnded()
{
    // The member is emptied before take is called, so if that throws the start's error, the rowset
    // no longer counts as executing.
    if (m_pending && m_pending->endsInAMoment())
        takeCursor(std::exchange(m_pending, nullptr)->take());
}

std::unique_ptr<Cursor> Rowset::reachFirstRow() const
{
    std::unique_ptr<Cursor> cursor = m_plan.run();
    return cursor->next() ? std::move(cursor) : nullptr;
}

void Rowset::takeCursor(std::unique_ptr<Cursor> cursor)
{
    m_cursor = std::move(cursor);
    // The cursor arrives already standing on its first row, so that row is counted here.
    m_rowsRead = m_cursor ? 1 : 0;
}

HRESULT Rowset::isExecuting(bool& executing)
{
    const HRESULT result = guarded([&] { takePendingIfEnded(); });
    // Set even when collecting the start has failed, so the caller gets the error and learns that
    // nothing is running any more.
    executing = m_pending != nullptr;
    return result;
}

void Rowset::cancel()
{
    // The count of rows read is left alone, so rowCount then gives what was read before the
    // cancelling.
    m_pending.reset();
    m_cursor.reset();
}

HRESULT Rowset::moveNext()
{
    return guarded([&] { advance(); });
}

void Rowset::advance()
{
    // The cursor leaves the member first and returns only if there is another row, so the end, the
    // limit and an error all release it. With a limit of 2, the first call reads row 2, and the
    // second ends the rowset without asking for a third.
    std::unique_ptr<Cursor> cursor = std::move(m_cursor);
    try {
        if (!cursor || m_rowsRead == m_maximumRows || !cursor->next())
            return;
    } catch (EngineError& error) {
        // It is too late for what the other results invite: logging on again, or verifying.
        error.result = QEResult::failed;
        throw;
    }
    m_cursor = std::move(cursor);
    ++m_rowsRead;
}

HRESULT Rowset::getValue(std::size_t column, VARIANT& value)
{
    return guarded([&] {
        // Without a current row the span is empty, so reading past the end is refused here too.
        if (column >= row().size())
            throw EngineError{DISP_E_BADINDEX, L"The rowset has no such value."};
        assignVariant(value, toVariant(row()[column]));
    });
}

IQEField* Rowset::columnField(std::size_t column)
{
    return column < m_fields.size() ? m_fields[column].get() : nullptr;
}

std::ptrdiff_t Rowset::findColumn(IQEField* field)
try {
    // Terms are compared, not pointers, so another field object with an equal term finds the
    // column as well.
    const auto found = std::ranges::find(m_terms, own<TermSource>(field).term());
    return found == m_terms.end() ? -1 : found - m_terms.begin();
} catch (...) {
    return -1;
}

std::ptrdiff_t Rowset::findColumnByName(std::wstring_view name)
{
    // Long names are tried over all the columns first, so a short name cannot win over another
    // column's equal long name.
    const auto* found = findNamed(m_fields, name, &IQEField::longName);
    found = found ? found : findNamed(m_fields, name, &IQEField::name);
    return found ? found - m_fields.data() : -1;
}

HRESULT Rowset::saveXml(std::wstring_view path)
{
    return guarded([&] {
        XmlFile xml(path, L"Rowset");
        // This inner guard turns a failure into a code, so the rowset is started again below in
        // either case.
        const HRESULT written = guarded([&] {
            // Writing begins at the current row, not at the first, and uses the cursor up.
            for (; m_cursor; advance()) {
                xml.open(L"Row");
                for (std::size_t index = 0; index < m_fields.size(); ++index) {
                    if (const QECell& cell = row()[index]; !cell.isNull())
                        xml.leaf(L"Value", {{L"field", m_fields[index]->longName()}}, plainText(cell));
                }
                xml.close();
            }
            xml.finish();
        });
        // A dump that failed half way must not cost the report its rows.
        m_cursor.reset();
        // The plan runs a second time, so the rowset then stands on its first row even if the
        // caller had moved on. The failure of the writing is reported after that.
        takeCursor(reachFirstRow());
        if (FAILED(written))
            throw EngineError{written, L"The rows could not all be written to " + inQuotes(path) + L'.'};
    });
}

} // namespace zentyr::qe
