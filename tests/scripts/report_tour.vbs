' A tour of the object model: a script makes a report on a table of orders, places database, formula, text, special,
' summary and unbound fields, groups, sorts and selects the records and reads them, formats a field, sets up the page,
' saves, reopens the report and finds all of it again. Refused values reach Err with their numbers and texts.

Const invalidArgument = 5 ' E_INVALIDARG, as a script sees it
Const invalidPointer = &H80004003

Sub Main
    Dim application, report
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()

    ' The table
    Dim orders
    report.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    Set orders = report.Database.Tables(1)
    CheckEqual orders.Fields.Count, 5, "the table's columns"

    ' Fields in the details, and their headings in the page header
    Dim details, customer, amount, tax, label, pageNumber
    Set details = report.Areas("D").Sections(1)
    Set customer = details.AddFieldObject("{Orders.Customer}", 0, 0)
    Set amount = details.AddFieldObject("{Orders.Amount}", 2400, 0)
    report.FormulaFields.Add "Tax", "{Orders.Amount} * 0.2"
    Set tax = details.AddFieldObject("{@Tax}", 4000, 0)
    Set label = report.Areas("PH").Sections(1).AddTextObject("Orders by customer", 0, 0)
    Set pageNumber = report.Areas("PF").Sections(1).AddSpecialVarFieldObject(7, 0, 0)

    ' A group on the customer, with a sum in its footer
    Dim footer, total, minimum
    report.AddGroup 0, orders.Fields.GetItemByName("Customer"), 14, 0
    Set footer = report.Areas("GF1").Sections(1)
    Set total = footer.AddSummaryFieldObject("{Orders.Amount}", 0, 2400, 0)
    ' The records: those of 50 or more, a customer's together
    report.RecordSelectionFormula = "{Orders.Amount} >= 50"
    report.ReadRecords
    Dim rows, count
    count = 10
    rows = report.GetNextRows(0, count)
    CheckEqual count, 3, "the orders of 50 or more"
    CheckEqual rows(0, 0) & " " & rows(0, 1), "Abbott 120.5", "the first row"
    CheckEqual rows(2, 0) & " " & rows(2, 1), "Carter 310", "the last row"

    ' Within a customer, the larger orders first; the smallest amount becomes the report's parameter
    report.RecordSortFields.Add orders.Fields.GetItemByName("Amount"), 1
    Set minimum = report.ParameterFields.Add("Minimum", 7)
    minimum.Prompt = "The smallest amount to show"
    report.RecordSelectionFormula = "{Orders.Amount} >= {?Minimum}"

    ' A field's format: one option at a time
    amount.DecimalPlaces = 1
    amount.ThousandsSeparators = False
    amount.NegativeType = 3
    amount.TextColor = RGB(0, 0, 160)
    amount.ConditionFormula("SuppressIfZero") = "CurrentFieldValue = 0"
    CheckEqual amount.UseSystemDefaults, False, "a number of the user's own"
    CheckEqual amount.TextColor, RGB(0, 0, 160), "a colour reads back as a number"

    ' An unbound field takes its column by name
    Dim region
    Set region = details.AddUnboundFieldObject(12, 5600, 0)
    region.Name = "Region"
    report.AutoSetUnboundFieldSource 0
    CheckEqual region.Field.Text, "{Orders.Region}", "the column of the unbound field's name"

    ' The page
    report.PaperOrientation = 2
    report.LeftMargin = 720

    Refusals report, details, amount

    Dim path
    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("tour.rpt")
    report.Save path
    Set report = Nothing
    Set report = application.OpenReport(path)
    FindAgain report
End Sub

Sub Refusals(report, details, amount)
    On Error Resume Next
    Dim missing
    Set missing = report.Areas("GF9")
    CheckError 9, "", "an area that the report does not have"
    amount.DecimalPlaces = 11
    CheckError invalidArgument, "", "more decimals than a number has"
    Dim text
    text = amount.ConditionFormula(1.5)
    CheckError 13, "", "a formula named by a number with a fraction"
    amount.MaxNumberOfLines = -1
    CheckError &H8004790B, "Invalid negative value.", "a negative number of lines"
    amount.ConditionFormula(100) = "{Orders.Customer}"
    Check Err.Number <> 0, "a formula of the wrong type does not compile"
    Err.Clear
    CheckEqual amount.ConditionFormula(100), "", "and is not kept"
    details.AddSummaryFieldObject "{Orders.Amount}", 0, 0, 0
    CheckError &H800478D4, "Invalid section.", "a sum in the details"

    Dim spare
    Set spare = details.AddTextObject("spare", 0, 600)
    details.DeleteObject spare
    CheckEqual spare.Left, Empty, "a deleted object"
    CheckError invalidPointer, "", "a deleted object"
End Sub

Sub FindAgain(report)
    Dim details, amount, object
    Set details = report.Areas("D").Sections(1)
    CheckEqual details.ReportObjects.Count, 4, "the fields of the details"
    For Each object In details.ReportObjects
        If object.Field.Name = "{Orders.Amount}" Then Set amount = object
    Next
    CheckEqual amount.DecimalPlaces, 1, "the decimals after reopening"
    CheckEqual amount.NegativeType, 3, "the negative numbers in brackets"
    CheckEqual amount.TextColor, RGB(0, 0, 160), "the colour after reopening"
    CheckEqual amount.ConditionFormula("SuppressIfZero"), "CurrentFieldValue = 0", "the condition formula"
    CheckEqual report.Areas("GF1").Sections(1).ReportObjects.Count, 1, "the group's sum"
    CheckEqual report.RecordSortFields.Count, 1, "the sort"
    CheckEqual report.ParameterFields(1).Prompt, "The smallest amount to show", "the parameter's prompt"
    CheckEqual report.RecordSelectionFormula, "{Orders.Amount} >= {?Minimum}", "the selection"
    CheckEqual report.FormulaFields.GetItemByName("UnboundString1").Text, "{Orders.Region}", "the unbound field's source"
    CheckEqual report.Areas("PH").Sections(1).ReportObjects(1).Text, "Orders by customer", "the title"
    CheckEqual report.PaperOrientation, 2, "a landscape page"
    CheckEqual report.LeftMargin, 720, "the left margin"
End Sub
