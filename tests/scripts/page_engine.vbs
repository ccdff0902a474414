' A viewer written in script: the page engine of a report grouped by customer, a generator for the whole report and
' one for a group, their pages, the group tree, and a text search that says where it found the text. Wine's script
' engine can hold arrays of bytes and of 32-bit integers but not look into them, so the renderings and paths are
' judged by their type here and by their contents in the C++ host's tests.

Const byteArray = 8209 ' ztUISafeArrayType
Const typeMismatch = 13 ' DISP_E_TYPEMISMATCH
Const badIndex = &H8002000B ' DISP_E_BADINDEX
Const invalidArgument = 5 ' E_INVALIDARG

Function NewReport()
    Dim report, customer
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    Set customer = report.Database.Tables(1).Fields.GetItemByName("Customer")
    report.AddGroup 0, customer, 14, 0 ' any value, ascending
    report.Areas("GH1").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
    report.Areas("D").Sections(1).AddFieldObject "{Orders.Amount}", 0, 0
    Set NewReport = report
End Function

Sub PagesOfTheWholeReport
    Dim engine, generator, pages, page, rendered, visited
    Set engine = NewReport().PageEngine
    Set generator = engine.CreatePageGenerator(Array())
    Check IsEmpty(generator.GroupPath), "the whole report has no group path"
    CheckEqual generator.xOffset, -2147483648, "no point drilled from"
    Set pages = generator.Pages
    CheckEqual pages.Count, 1, "five orders fill one page"
    Set page = pages(1)
    Check page.IsLastPage, "the only page is the last"
    rendered = page.RenderEPF(byteArray)
    CheckEqual VarType(rendered), byteArray, "the page as an array of bytes"
    CheckEqual engine.ValueFormatOptions, 4, "a rendered page asks for formatted values"
    visited = 0
    For Each page In pages
        visited = visited + 1
        CheckEqual page.PageNumber, visited, "pages in order"
    Next
    CheckEqual visited, 1, "every page visited"
    rendered = pages(1).RenderHTML(True, 2, 3, "viewer.asp", byteArray)
    CheckEqual VarType(rendered), byteArray, "the page as HTML, with its links and a toolbar of both buttons"
    rendered = engine.RenderTotallerHTML(Array(), 0, 0, Empty, Array(), False, "", byteArray)
    CheckEqual VarType(rendered), byteArray, "the group tree as HTML"
    On Error Resume Next
    Set page = pages(2)
    CheckError badIndex, "", "no second page"
    Set generator = engine.CreatePageGenerator(Empty)
    CheckError typeMismatch, "", "a group path is required"
    engine.ValueFormatOptions = 5
    CheckError invalidArgument, "", "complex formatting goes alone"
End Sub

Sub AGroupTheTreeAndASearch
    Dim engine, generator, group, path, tree, page, found
    Set engine = NewReport().PageEngine
    Set generator = engine.CreatePageGenerator(Array())
    Set group = engine.CreatePageGenerator(Array(1), 2)
    path = group.GroupPath
    CheckEqual VarType(path), 8195, "the path as an array of 32-bit integers"
    CheckEqual group.DrillDownLevel, 2, "the level given"
    CheckEqual generator.GetPageNumberForGroup(Array(1)), 1, "where the second customer starts"
    tree = generator.RenderTotallerETF(Array(), 0, 0, Empty, byteArray)
    CheckEqual VarType(tree), byteArray, "the group tree as an array of bytes"
    page = 1
    found = generator.FindText("Abbott", 0, page)
    Check found, "a customer's name is found"
    CheckEqual page, 1, "on the first page"
    found = generator.FindText("Nobody", 0, page)
    Check Not found, "a name that is not there"
    On Error Resume Next
    generator.SearchForText "Nobody", 0, page
    CheckError &H80047CB1, "The text cannot be found in the report.", "a search that finds nothing"
    On Error GoTo 0
    CheckEqual page, 0, "and gives no page"
    page = 1
    generator.SearchForText "Abbott", 0, page
    CheckEqual page, 1, "a search that finds the text gives its page"
End Sub

Sub Main
    PagesOfTheWholeReport
    AGroupTheTreeAndASearch
End Sub
