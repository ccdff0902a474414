' A subreport linked to its main report through automation: the link makes a parameter and a condition in the
' subreport's selection, the condition narrows the subreport's rows as SQL's WHERE does, and both survive a save.
' Deleting the link takes away what it made.

Dim rowCount

' The amounts that the subreport reads for a customer, in the order of the table. The amount is the last of a row's
' database fields, which come in the table's order.
Function Amounts(subreport, customer)
    Dim rows, i
    subreport.ParameterFields(1).SetCurrentValue customer
    subreport.ReadRecords
    rowCount = 100
    rows = subreport.GetNextRows(0, rowCount)
    For i = 0 To rowCount - 1
        Amounts = Amounts & rows(i, UBound(rows, 2)) & " "
    Next
End Function

Function NewReport()
    Set NewReport = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    NewReport.Database.Tables.Add DataFile(), "Orders"
    NewReport.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
End Function

Function DataFile()
    DataFile = SourceFolder() & "\tests\fixtures\data\orders.db"
End Function

' A subreport of the orders' amounts in the main report's details.
Function AddOrdersSubreport(report, name)
    Dim subreport
    Set AddOrdersSubreport = report.Areas("D").Sections(1).AddSubreportObject(name, 0, 300)
    Set subreport = AddOrdersSubreport.OpenSubreport
    subreport.Database.Tables.Add DataFile(), "Orders"
    subreport.Areas("D").Sections(1).AddFieldObject "{Orders.Amount}", 0, 0
End Function

Sub LinkNarrowsTheSubreport
    Dim report, object, subreport, link
    Set report = NewReport()
    Set object = AddOrdersSubreport(report, "Orders of the customer")
    CheckEqual object.Kind, 5, "a subreport object"
    CheckEqual object.SubreportName, "Orders of the customer", "its name"
    Set link = object.Links.Add("{Orders.Customer}", "{Orders.Customer}")
    CheckEqual object.Links.Count, 1, "one link"
    CheckEqual link.MainReportField.Name, "{Orders.Customer}", "the main report's field"
    CheckEqual link.SubreportField.Name, "{Orders.Customer}", "the subreport's field"

    Set subreport = object.OpenSubreport
    CheckEqual subreport.ParameterFields.Count, 1, "the link's parameter"
    CheckEqual subreport.ParameterFields(1).Prompt, "", "which prompts for nothing"
    CheckEqual subreport.RecordSelectionFormula, "{Orders.Customer}={?Pm-Orders.Customer}", "the link's condition"
    ' SQL: SELECT Amount FROM Orders WHERE Customer = 'Baker' gives 80 and 15.75.
    CheckEqual Amounts(subreport, "Baker"), "80 15.75 ", "Baker's orders"

    Set link = object.Links.Add("{Orders.Customer}", "{Orders.Region}")
    Check link Is Nothing, "a main field that is linked already is no error, and gives no new link"
    CheckEqual object.Links.Count, 1, "a second link of it adds nothing"
    On Error Resume Next
    object.Links.Add "{Orders.Amount}", "{Orders.Customer}"
    CheckError 5, "", "a number and a text, which cannot be compared (E_INVALIDARG)"
    On Error GoTo 0
    CheckEqual object.Links.Count, 1, "no link of them"
    CheckEqual subreport.ParameterFields.Count, 1, "no parameter for it"
    CheckEqual subreport.RecordSelectionFormula, "{Orders.Customer}={?Pm-Orders.Customer}", "and no condition"

    report.Save "linked.rpt"
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport("linked.rpt")
    Set object = report.Areas("D").Sections(1).ReportObjects(2)
    CheckEqual object.SubreportName, "Orders of the customer", "the name, reopened"
    CheckEqual object.Links.Count, 1, "the link, reopened"
    CheckEqual object.Links(1).SubreportField.Name, "{Orders.Customer}", "the link's field, reopened"
    Set subreport = object.OpenSubreport
    ' SQL: ... WHERE Customer = 'Abbott' gives 120.5 and 42.25.
    CheckEqual Amounts(subreport, "Abbott"), "120.5 42.25 ", "Abbott's orders, reopened"

    object.Links.Delete 1
    CheckEqual object.Links.Count, 0, "no link"
    CheckEqual subreport.ParameterFields.Count, 0, "the parameter made for the link is gone"
    CheckEqual subreport.RecordSelectionFormula, "", "and so is its condition"
End Sub

Sub AnAmountOfMoneyPassesAsANumber
    Dim report, object, subreport
    Set report = NewReport()
    report.FormulaFields.Add "Paid", "CCur({Orders.Amount})"
    Set object = AddOrdersSubreport(report, "Orders of the amount")
    object.Links.Add "{@Paid}", "{Orders.Amount}"
    Set subreport = object.OpenSubreport
    CheckEqual subreport.ParameterFields(1).Name, "{?Pm-@Paid}", "named after the formula"
    CheckEqual subreport.ParameterFields(1).ValueType, 7, "a number (ztNumberField), not money"
    ' SQL: SELECT Amount FROM Orders WHERE Amount = 80 gives 80 alone.
    CheckEqual Amounts(subreport, 80), "80 ", "the order of that amount"
End Sub

Sub AnOrInTheSelectionStaysWhole
    Dim report, object, subreport
    Set report = NewReport()
    Set object = AddOrdersSubreport(report, "Southern and eastern orders")
    Set subreport = object.OpenSubreport
    subreport.RecordSelectionFormula = "{Orders.Region} = 'South' or {Orders.Region} = 'East'"
    object.Links.Add "{Orders.Customer}", "{Orders.Customer}"
    ' SQL: ... WHERE (Region = 'South' OR Region = 'East') AND Customer = 'Carter' gives 310 alone; without the
    ' brackets Baker's southern orders would come too.
    CheckEqual Amounts(subreport, "Carter"), "310 ", "Carter's eastern order"
    object.Links.Delete 1
    CheckEqual subreport.RecordSelectionFormula, "({Orders.Region} = 'South' or {Orders.Region} = 'East')", _
               "the selection without the link's condition"
End Sub

Sub AnImportedSubreportIsReadAgainWithItsLinks
    Dim source, report, object, second, subreport
    Set source = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    source.Database.Tables.Add DataFile(), "Orders"
    source.Areas("D").Sections(1).AddFieldObject "{Orders.Amount}", 0, 0
    source.Save "amounts.rpt"

    Set report = NewReport()
    Set object = report.Areas("D").Sections(1).ImportSubreport("amounts.rpt", 0, 300)
    CheckEqual object.SubreportName, "amounts.rpt", "a report without a name is named after its file"
    Set second = report.Areas("D").Sections(1).ImportSubreport("amounts.rpt", 0, 600)
    CheckEqual second.SubreportName, "amounts.rpt - 01", "and a second import after it, with a number"
    object.Links.Add "{Orders.Customer}", "{Orders.Customer}"

    CheckEqual object.ReimportSubreport, True, "read again from its file"
    CheckEqual object.SubreportName, "amounts.rpt", "the name stays"
    CheckEqual object.Links.Count, 1, "the link is carried over"
    Set subreport = object.OpenSubreport
    CheckEqual subreport.RecordSelectionFormula, "({Orders.Customer} = {?Pm-Orders.Customer})", _
               "the link's condition in the new subreport"
    CheckEqual Amounts(subreport, "Baker"), "80 15.75 ", "Baker's orders after the reimport"

    ' A link on a formula that only the old subreport had cannot be carried over, and goes; the reimport still happens.
    Set subreport = second.OpenSubreport
    subreport.FormulaFields.Add "Who", "{Orders.Customer}"
    second.Links.Add "{Orders.Customer}", "{@Who}"
    CheckEqual second.ReimportSubreport, True, "the second subreport read again"
    CheckEqual second.Links.Count, 0, "without the link that its file cannot take"

    Set object = report.Areas("D").Sections(1).AddSubreportObject("Made here", 0, 900)
    On Error Resume Next
    object.ReimportSubreport
    CheckError &H80047CD0, "Subreport cannot be reimported.", "a subreport that was not imported"
End Sub

Sub ADeletedLinkReadsTheSubreportAgain
    Dim report, object
    Set report = NewReport()
    Set object = AddOrdersSubreport(report, "Orders of the customer on the day")
    object.Links.Add "{Orders.Customer}", "{Orders.Customer}"
    object.Links.Add "{Orders.Ordered}", "{Orders.Ordered}"
    ' SQL: ... WHERE Customer = ? AND Ordered = ? gives each order alone.
    ExportPdf report, "both.pdf"
    CheckEqual PdfText("both.pdf"), "Abbott|120.50|Baker|80.00|Abbott|42.25|Carter|310.00|Baker|15.75|", _
               "each order beside itself"
    ' SQL: ... WHERE Customer = ? gives all the customer's orders. The records read for the two links are not found
    ' by the values of the one that is left.
    object.Links.Delete 2
    ExportPdf report, "customer.pdf"
    CheckEqual PdfText("customer.pdf"), "Abbott|120.50|42.25|Baker|80.00|15.75|Abbott|120.50|42.25|Carter|310.00|" & _
               "Baker|80.00|15.75|", "each customer's orders after the day's link went"
End Sub

Sub ASubreportLongerThanAPageShowsEachRowOnceOverThePages
    Dim report, object, row, amounts, expected, customer
    Set report = NewReport()
    report.Areas("PH").Sections(1).AddTextObject "Orders", 0, 0
    Set object = AddOrdersSubreport(report, "All orders")
    ' Rows of 6000 twips: two fit a page, so each customer's subreport of the five orders goes on over three pages,
    ' each below the page's header.
    Set row = object.OpenSubreport.Areas("D").Sections(1)
    row.Height = 6000
    ExportPdf report, "long.pdf"
    ' SQL: SELECT Amount FROM Orders, each row once under each of the report's rows (SELECT Customer FROM Orders).
    amounts = "120.50|80.00|42.25|310.00|15.75|"
    For Each customer In Array("Abbott", "Baker", "Abbott", "Carter", "Baker")
        expected = expected & customer & "|" & amounts
    Next
    CheckEqual Replace(PdfText("long.pdf"), "Orders|", ""), expected, "every order once over the pages"
End Sub

Sub Main
    LinkNarrowsTheSubreport
    AnAmountOfMoneyPassesAsANumber
    AnOrInTheSelectionStaysWhole
    AnImportedSubreportIsReadAgainWithItsLinks
    ADeletedLinkReadsTheSubreportAgain
    ASubreportLongerThanAPageShowsEachRowOnceOverThePages
End Sub
