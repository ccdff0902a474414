"""The VBScript that builds each case's report through automation, runs it, exports it, saves it with its data and
opens it again. One script holds a batch of cases; each step of each case writes one line to the case's log, so that
a step that fails says so and the driver knows how far a case went even when the host dies.
"""

import crosstab
import design
import olap

LEFT_MARGIN = 0
# Text exports give a character to each tenth of an inch and cut a value at its object's width, so that widths are
# whole characters: the longest value of each kind fits, and five values and the marker fit across a landscape page.
CHARACTER = 144
MARKER_WIDTH = 5 * CHARACTER
BAR_WIDTH = CHARACTER
WIDTHS = {"integer": 6 * CHARACTER, "number": 14 * CHARACTER, "string": 16 * CHARACTER, "date": 11 * CHARACTER,
          "datetime": 23 * CHARACTER, "boolean": 7 * CHARACTER}
SUMMARY_WIDTH = 15 * CHARACTER
NAME_WIDTH = 23 * CHARACTER
LANDSCAPE = 2


def quote(text):
    return '"' + text.replace('"', '""') + '"'


def vb_path(folder):
    return "Z:" + str(folder).replace("/", "\\")


def detail_kind(spec, item):
    if "field" in item:
        return design.KIND[item["field"]]
    if "formula" in item:
        return next(f["kind"] for f in spec["formulas"] if f["name"] == item["formula"])
    # A running count shows whole numbers; a running sum or maximum of amounts, amounts.
    return "integer" if spec["running"]["op"] == 6 else "number"


def summary_kind(summary):
    kind = design.KIND[summary["field"]]
    if summary["op"] in (6, 9):
        return "integer"
    return kind if summary["op"] in (4, 5, 15, 16, 17, 18) else "number"


def summary_call(summary):
    """The call that places a summary at a point."""
    extra = ""
    if "second" in summary:
        extra = ", " + quote(field_text(summary["second"]))
    elif "n" in summary:
        extra = f", {summary['n']}"
    return f"AddSummaryFieldObject({quote(field_text(summary['field']))}, {summary['op']}, @X@, 0{extra})"


class Layout:
    """Places a section's objects from the left: a marker that names the section, then a bar before each value, so
    that every output can be read back by splitting at the bars."""

    def __init__(self, lines, section, marker):
        self.lines, self.section, self.x = lines, section, LEFT_MARGIN
        self.text(marker, MARKER_WIDTH)

    def text(self, text, width):
        self.lines.append(f"    Set o = {self.section}.AddTextObject({quote(text)}, {self.x}, 0)")
        self.lines.append(f"    o.Width = {width}")
        self.x += width
        return "o"

    def bar(self):
        self.text("|", BAR_WIDTH)

    def value(self, call, width, kind):
        self.bar()
        self.lines.append(f"    Set o = {self.section}." + call.replace('@X@', str(self.x)))
        self.lines.append(f"    o.Width = {width}")
        if kind == "integer":
            self.lines.append("    o.DecimalPlaces = 0")
            self.lines.append("    o.ThousandsSeparators = False")
        self.x += width


def add_table(report, spec, table):
    """The statement that adds one of the case's tables to a report: from its SQLite file, or from its schema on the
    PostgreSQL server, with the logon that the environment gives (so that no password is written in the script)."""
    if "server" in spec:
        return f"AddServerTable {report}, {quote(spec['server']['schema'] + '.' + table)}"
    return f"{report}.Database.Tables.Add folder & \"\\data.db\", {quote(table)}"


def field_text(field):
    return "{%s}" % field


def build(case, spec, lines):
    """Sub Build<case>(report, folder). Each statement first notes its number, so that a failure names it."""
    body = []
    build_body(case, spec, body)
    lines.append(body[0])
    for number, statement in enumerate(body[1:-1], 1):
        if statement.startswith("    Dim ") or statement.startswith("    ReDim "):
            lines.append(statement)
        else:
            lines.append(f"    here = {number}: {statement.strip()}")
    lines.append(body[-1])
    return body[1:-1]


def build_body(case, spec, lines):
    if "crosstab" in spec:
        tables = design.tables_of(design.used_fields(crosstab.spec_of(spec["crosstab"])))
    elif "olap" in spec:
        tables = olap.tables(spec["olap"])
    else:
        tables = design.tables_of(design.used_fields(spec))
    lines.append(f"Sub Build{case}(report, folder)")
    lines.append("    Dim o, t, g, s, total, base, header, inner, x")
    lines.append(f"    report.PaperOrientation = {LANDSCAPE}")
    for table in tables:
        lines.append(f"    {add_table('report', spec, table)}")
    if "Customers" in tables:
        lines.append(f"    report.Database.Links.Add report.Database.Tables({tables.index('Sales') + 1}), "
                     f"report.Database.Tables({tables.index('Customers') + 1}), \"{{Sales.CustId}}\", \"{{Customers.CustId}}\", 4, 1, False, 0")
    if "Regions" in tables:
        lines.append(f"    report.Database.Links.Add report.Database.Tables({tables.index('Customers') + 1}), "
                     f"report.Database.Tables({tables.index('Regions') + 1}), \"{{Customers.Region}}\", \"{{Regions.Region}}\", 4, 1, False, 0")
    if spec.get("server", {}).get("grouping"):
        lines.append("    report.PerformGroupingOnServer = True")
    if "olap" in spec:
        olap.build(lines, spec["olap"])
        lines.append("End Sub")
        lines.append("")
        return
    if "crosstab" in spec:
        crosstab.build(lines, spec["crosstab"])
        if "server" in spec:
            # A report opened again keeps no password.
            lines.append("    GiveLogOn report")
        lines.append("End Sub")
        lines.append("")
        return
    for formula in spec["formulas"]:
        lines.append(f"    report.FormulaFields.Add {quote(formula['name'])}, {quote(formula['text'])}")
    for level, group in enumerate(spec["groups"], 1):
        table, column = group["field"].split(".")
        direction = 0 if group["direction"] == 3 else group["direction"]
        lines.append(f"    Set t = report.Database.Tables({tables.index(table) + 1})")
        lines.append(f"    report.AddGroup {level - 1}, t.Fields.GetItemByName({quote(column)}), "
                     f"{group['condition']}, {direction}")
    for level, group in enumerate(spec["groups"], 1):
        if "hierarchy" in group:
            # The group's own field is the id; its parent's id arranges the groups as a tree.
            hierarchy = group["hierarchy"]
            area = f"report.Areas(\"GH{level}\")"
            table, column = group["field"].split(".")
            lines.append(f"    Set t = report.Database.Tables({tables.index(table) + 1})")
            lines.append(f"    {area}.SetInstanceIDField t.Fields.GetItemByName({quote(column)})")
            table, column = hierarchy["parent"].split(".")
            lines.append(f"    {area}.SetParentIDField report.Database.Tables({tables.index(table) + 1})"
                         f".Fields.GetItemByName({quote(column)})")
            lines.append(f"    {area}.EnableHierarchicalGroupSorting = True")
            lines.append(f"    {area}.GroupIndent = {hierarchy['indent']}")
        if group["direction"] == 3:
            lines.append(f"    report.Areas(\"GH{level}\").SortDirection = 3")
            crosstab.specify(lines, f"report.Areas(\"GH{level}\")", group)
    if "selection" in spec:
        lines.append(f"    report.RecordSelectionFormula = {quote(spec['selection']['text'])}")
    if "group_selection" in spec:
        least = spec["group_selection"]
        text = "Count ({Sales.Id}, %s) >= %d" % (field_text(spec["groups"][0]["field"]), least)
        lines.append(f"    report.GroupSelectionFormula = {quote(text)}")
    for sort in spec["sorts"]:
        table, column = sort["field"].split(".")
        lines.append(f"    report.RecordSortFields.Add report.Database.Tables({tables.index(table) + 1})"
                     f".Fields.GetItemByName({quote(column)}), {sort['direction']}")
    options = spec["options"]
    # Page header and footer.
    lines.append("    Set s = report.Areas(\"PH\").Sections(1)")
    Layout(lines, "s", "@PH")
    if options.get("page_n_of_m"):
        lines.append("    Set s = report.Areas(\"PF\").Sections(1)")
        layout = Layout(lines, "s", "@PF")
        layout.value("AddSpecialVarFieldObject(17, @X@, 0)", NAME_WIDTH, "string")
    # Group headers and footers, innermost summaries first so that a ranked group finds its summary.
    for level, group in enumerate(spec["groups"], 1):
        lines.append(f"    Set s = report.Areas(\"GH{level}\").Sections(1)")
        layout = Layout(lines, "s", f"@GH{level}")
        layout.value(f"AddFieldObject(report.GroupNameFields({level}), @X@, 0)", NAME_WIDTH, "string")
        lines.append(f"    Set s = report.Areas(\"GF{level}\").Sections(1)")
        footer = Layout(lines, "s", f"@GF{level}")
        # The same total as a percentage of the report's or of the group's around this one.
        of = 0 if spec.get("percent", {}).get("of") == "report" else level - 1
        if spec.get("percent", {}).get("listed"):
            # Made from the report's list of summaries: the group's total, then made a percentage, before the
            # footer's own total is placed, which would otherwise be the one found and made a percentage.
            total = f"report.SummaryFields.Add({{}}, \"{{{{Sales.Amount}}}}\", {spec['percent']['op']})"
            lines.append(f"    Set share = {total.format(level)}")
            lines.append(f"    share.SummaryType = {design.PERCENTAGE}")
            if of:
                lines.append(f"    share.SetSecondarySummarizedField {total.format(of)}")
        for summary in spec["summaries"]:
            footer.value(summary_call(summary), SUMMARY_WIDTH, summary_kind(summary))
            if "hierarchy" in group and design.across_hierarchy(spec, summary):
                lines.append("    o.Field.HierarchicalSummaryType = 1")
            if "rank" in group and summary["op"] == group["rank"]["by"] and summary["field"] == "Sales.Amount":
                lines.append("    Set total = o")
            if "percent" in spec and summary["op"] == spec["percent"]["op"] and summary["field"] == "Sales.Amount":
                lines.append("    Set base = o")
        if "percent" in spec:
            if spec["percent"].get("listed"):
                footer.value("AddFieldObject(share, @X@, 0)", SUMMARY_WIDTH, "number")
            else:
                footer.value(f"AddSummaryFieldObject(base.Field, {design.PERCENTAGE}, @X@, 0, {of})", SUMMARY_WIDTH,
                             "number")
            if "rank" in group and group["rank"].get("percent"):
                lines.append("    Set total = o")
        if "rank" in group:
            rank = group["rank"]
            lines.append(f"    Set header = report.Areas(\"GH{level}\")")
            if rank["order"] == 1:
                lines.append(f"    report.GroupSortFields.Add total.Field, {1 if rank['descending'] else 0}")
            else:
                lines.append(f"    header.TopOrBottomNGroupSortOrder = {rank['order']}")
                lines.append(f"    header.NumberOfTopOrBottomNGroups = {rank['n']}")
                lines.append("    Set header.TopOrBottomNSortField = total.Field")
                lines.append(f"    header.DiscardOtherGroups = {rank['discard']}")
        area = f"report.Areas(\"GH{level}\")"
        if options.get("repeat_header"):
            lines.append(f"    {area}.RepeatGroupHeader = True")
        if options.get("keep_group"):
            lines.append(f"    {area}.KeepGroupTogether = True")
        if options.get("new_page_before") and level == 1:
            lines.append(f"    report.Areas(\"GH1\").Sections(1).NewPageBefore = True")
        if options.get("suppress_footer") and level == len(spec["groups"]):
            lines.append(f"    report.Areas(\"GF{level}\").Sections(1).Suppress = True")
        if options.get("new_page_after") and level == len(spec["groups"]):
            lines.append(f"    report.Areas(\"GF{level}\").Sections(1).NewPageAfter = True")
    # Details.
    if "running" in spec:
        running = spec["running"]
        lines.append("    Set total = report.RunningTotalFields.Add(\"Running\")")
        lines.append("    total.SetSummarizedField \"{Sales.Amount}\"")
        lines.append(f"    total.SummaryType = {running['op']}")
        if running["reset"]:
            lines.append(f"    total.ResetGroupNumber = {running['reset']}")
    lines.append("    Set s = report.Areas(\"D\").Sections(1)")
    layout = Layout(lines, "s", "@D")
    for item in spec["details"]:
        kind = detail_kind(spec, item)
        width = WIDTHS[kind]
        if "field" in item:
            layout.value(f"AddFieldObject({quote(field_text(item['field']))}, @X@, 0)", width, kind)
        elif "formula" in item:
            layout.value(f"AddFieldObject(\"{{@{item['formula']}}}\", @X@, 0)", width, kind)
        else:
            layout.value("AddFieldObject(\"{#Running}\", @X@, 0)", width, kind)
        if item.get("zero"):
            lines.append("    o.SuppressIfZero = True")
        if item.get("duplicates"):
            lines.append("    o.SuppressIfDuplicated = True")
        if options.get("suppress_field") and item.get("field") == "Sales.Amount":
            lines.append(f"    o.ConditionFormula(60) = \"{{Sales.Id}} Mod {options['suppress_field']} = 0\"")
    if options.get("suppress_text"):
        layout.bar()
        layout.text("hidden", 6 * CHARACTER)
        lines.append("    o.Suppress = True")
    if options.get("suppress_details"):
        lines.append(f"    s.ConditionFormula(0) = \"{{Sales.Id}} Mod {options['suppress_details']} = 0\"")
    if "subreport" in spec:
        add_subreport(spec, lines)
    elif options.get("tall_details"):
        lines.append(f"    s.Height = {options['tall_details'] + 240}")
        if design.has_foot(spec):
            top = options["tall_details"]
            lines.append(f"    Set o = s.AddTextObject(\"@DF\", {LEFT_MARGIN}, {top})")
            lines.append(f"    o.Width = {MARKER_WIDTH}")
            lines.append(f"    Set o = s.AddTextObject(\"|\", {LEFT_MARGIN + MARKER_WIDTH}, {top})")
            lines.append(f"    o.Width = {BAR_WIDTH}")
            lines.append(f"    Set o = s.AddFieldObject(\"{{Sales.Id}}\", {LEFT_MARGIN + MARKER_WIDTH + BAR_WIDTH}, {top})")
            lines.append(f"    o.Width = {WIDTHS['integer']}")
            lines.append("    o.DecimalPlaces = 0")
            lines.append("    o.ThousandsSeparators = False")
    if options.get("keep_details"):
        lines.append("    s.KeepTogether = True")
    if "second" in options:
        add_second_detail(options["second"], options.get("keep_details"), lines)
    if options.get("hide_details"):
        lines.append("    report.Areas(\"D\").HideForDrillDown = True")
    lines.append("    Set s = report.Areas(\"RF\").Sections(1)")
    footer = Layout(lines, "s", "@RF")
    for summary in spec["summaries"]:
        footer.value(summary_call(summary), SUMMARY_WIDTH, summary_kind(summary))
    lines.append("End Sub")
    lines.append("")


SUBREPORT_TOP = 300


def add_second_detail(second, keep_details, lines):
    """A second detail section after the first, which shows the record's id again under a marker of its own; the
    first is kept together or not as the case says."""
    lines.append(f"    s.KeepTogether = {second['keep_first'] or bool(keep_details)}")
    lines.append("    Set s = report.Areas(\"D\").Sections.Add()")
    layout = Layout(lines, "s", "@E")
    layout.value("AddFieldObject(\"{Sales.Id}\", @X@, 0)", WIDTHS["integer"], "integer")
    lines.append(f"    s.Height = {second['height']}")
    lines.append(f"    s.KeepTogether = {second['keep']}")
    if second["before"]:
        lines.append("    s.NewPageBefore = True")
    if second["after"]:
        lines.append("    s.NewPageAfter = True")


def add_subreport(spec, lines):
    """A subreport below the detail line, over the same table, linked by a field: its details and its footer have
    markers of their own."""
    subreport = spec["subreport"]
    link = field_text(subreport["link"])
    lines.append(f"    Set o = s.AddSubreportObject(\"Same\", 0, {SUBREPORT_TOP})")
    lines.append("    o.Width = 9000")
    lines.append("    o.Height = 300")
    lines.append("    Set inner = o.OpenSubreport()")
    lines.append(f"    {add_table('inner', spec, 'Sales')}")
    lines.append(f"    o.Links.Add {quote(link)}, {quote(link)}")
    lines.append("    inner.RecordSortFields.Add inner.Database.Tables(1).Fields.GetItemByName(\"Id\"), 0")
    lines.append("    Set t = inner.Areas(\"D\").Sections(1)")
    layout = Layout(lines, "t", "@SD")
    layout.value("AddFieldObject(\"{Sales.Id}\", @X@, 0)", WIDTHS["integer"], "integer")
    layout.value("AddFieldObject(\"{Sales.Amount}\", @X@, 0)", WIDTHS["number"], "number")
    lines.append("    Set t = inner.Areas(\"RF\").Sections(1)")
    footer = Layout(lines, "t", "@SRF")
    for op in subreport["summaries"]:
        footer.value(summary_call({"op": op, "field": "Sales.Amount"}), SUMMARY_WIDTH,
                     summary_kind({"op": op, "field": "Sales.Amount"}))


COMMON = r'''
' Written by the oracle: each case's report is built, run, exported, saved with its data, opened again with its
' database moved away, and opened and run once more. Every step says in the case's log whether it went through.
Dim fso, here
Set fso = CreateObject("Scripting.FileSystemObject")

Sub Note(log, text)
    log.WriteLine text
End Sub

Sub AddServerTable(report, location)
    Dim place
    Set place = CreateObject("WScript.Shell").Environment("PROCESS")
    report.Database.Tables.Add location, , , 1, "ztdb_odbc.dll", place("ZENTYR_PG_DSN"), , place("ZENTYR_PG_DATABASE"), _
        place("ZENTYR_PG_USER"), place("ZENTYR_PG_PASSWORD")
End Sub

' A report keeps no password: one opened again is given the logon again, as a host does.
Sub GiveLogOn(report)
    Dim place, i
    Set place = CreateObject("WScript.Shell").Environment("PROCESS")
    For i = 1 To report.Database.Tables.Count
        report.Database.Tables(i).SetLogOnInfo place("ZENTYR_PG_DSN"), place("ZENTYR_PG_DATABASE"), _
            place("ZENTYR_PG_USER"), place("ZENTYR_PG_PASSWORD")
    Next
End Sub

Sub ExportTo(report, format, path)
    Dim options
    Set options = report.ExportOptions
    options.FormatType = format
    options.DestinationType = 1
    options.DiskFileName = path
    If format = 10 Then options.NumberOfLinesPerPage = 60
    report.Export False
End Sub

Function Cell(value)
    Select Case TypeName(value)
    Case "Empty", "Null"
        Cell = "E:"
    Case "Date"
        Cell = "T:" & Year(value) & "-" & Month(value) & "-" & Day(value) & " " & Hour(value) & ":" & _
               Minute(value) & ":" & Second(value)
    Case "Boolean"
        If value Then Cell = "B:1" Else Cell = "B:0"
    Case "String"
        Cell = "S:" & value
    Case Else
        Cell = "N:" & CStr(value)
    End Select
End Function

' The first count rows of a rowset, a line each, their cells apart by tabs.
Sub WriteRows(file, rows, count)
    Dim i, j, line
    For i = 0 To count - 1
        line = ""
        For j = 0 To UBound(rows, 2)
            If j > 0 Then line = line & Chr(9)
            line = line & Cell(rows(i, j))
        Next
        file.WriteLine line
    Next
End Sub

Sub DumpRows(report, path, wanted)
    Dim rows, count, file
    count = wanted
    rows = report.GetNextRows(0, count)
    Set file = fso.CreateTextFile(path, True, True)
    file.WriteLine "count " & count
    WriteRows file, rows, count
    file.Close
End Sub

' The rows again, asked for in two parts: the first few, then the rest from the row after them (rows count from 0).
Sub DumpRowsInParts(report, path, wanted)
    Dim first, rest, count, file, part, start
    Set file = fso.CreateTextFile(path, True, True)
    first = wanted \ 3
    If first < 1 Then first = 1
    count = first
    part = report.GetNextRows(0, count)
    rest = wanted - count
    start = count
    file.WriteLine "count " & count
    WriteRows file, part, count
    If rest > 0 Then
        count = rest
        part = report.GetNextRows(start, count)
        WriteRows file, part, count
        file.WriteLine "more " & count
    End If
    file.Close
End Sub

Function Failed(log, stepName)
    Failed = Err.Number <> 0
    If Failed Then
        Note log, "failed " & stepName & " " & Hex(Err.Number) & " " & Replace(Replace(Err.Description, vbCrLf, " "), vbLf, " ") & _
                  " @" & here
        Err.Clear
    Else
        Note log, "ok " & stepName
    End If
End Function

Sub RunStep(log, report, stepName, folder)
    Select Case stepName
    Case "read"
        report.ReadRecords
    Case "pdf", "reopened-pdf"
        ExportTo report, 31, folder & "\" & stepName & ".pdf"
    Case "csv", "reopened-csv"
        ExportTo report, 5, folder & "\" & stepName & ".csv"
    Case "text", "reopened-text", "rerun-text"
        ExportTo report, 8, folder & "\" & stepName & ".txt"
    Case "paged"
        ExportTo report, 10, folder & "\paged.txt"
    Case "tabbed"
        ExportTo report, 9, folder & "\tabbed.txt"
    Case "excel", "reopened-excel", "rerun-excel"
        ExportTo report, 36, folder & "\" & stepName & ".xls"
    Case "html", "reopened-html", "rerun-html"
        ExportTo report, 32, folder & "\" & stepName & ".html"
    Case "xml", "reopened-xml", "rerun-xml"
        ExportTo report, 37, folder & "\" & stepName & ".xml"
    Case "save"
        report.Save folder & "\case.rpt"
    Case "discard"
        report.DiscardSavedData
    Case "kept"
        If Not report.HasSavedData Then Err.Raise 5, "oracle", "the reopened report holds no saved data"
    End Select
End Sub

Sub RunCase(name, folder, wanted)
    Dim log, application, report, stepName
    Set log = fso.CreateTextFile(folder & "\log.txt", True, True)
    Note log, "begin"
    On Error Resume Next
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    If Failed(log, "new") Then Exit Sub
    here = 0
    BuildCase name, report, folder
    If Failed(log, "build") Then
        Note log, "end"
        Exit Sub
    End If
    here = 0
    RunStep log, report, "read", folder
    If Failed(log, "read") Then
        Note log, "end"
        Exit Sub
    End If
    ' What the server was asked: a query that PostgreSQL groups has a GROUP BY.
    If InStr(report.SQLQueryString, "GROUP BY") > 0 Then Note log, "grouped on the server"
    Err.Clear
    DumpRows report, folder & "\rows.txt", wanted
    Failed log, "rows"
    DumpRowsInParts report, folder & "\rows-in-parts.txt", wanted - 2
    Failed log, "rows-in-parts"
    For Each stepName In Array("pdf", "csv", "text", "tabbed", "paged", "excel", "html", "xml", "save")
        RunStep log, report, stepName, folder
        Failed log, stepName
    Next
    Set report = Nothing
    ' With the database moved away, the report shows what it saved.
    fso.MoveFile folder & "\data.db", folder & "\data.away"
    Set report = application.OpenReport(folder & "\case.rpt")
    If Not Failed(log, "reopen") Then
        For Each stepName In Array("kept", "reopened-text", "reopened-csv", "reopened-pdf", "reopened-excel", _
                                   "reopened-html", "reopened-xml")
            RunStep log, report, stepName, folder
            Failed log, stepName
        Next
        DumpRows report, folder & "\reopened-rows.txt", wanted
        Failed log, "reopened-rows"
    End If
    Set report = Nothing
    fso.MoveFile folder & "\data.away", folder & "\data.db"
    ' And with it back, run again from the database.
    Set report = application.OpenReport(folder & "\case.rpt")
    LogOnCase name, report
    If Not Failed(log, "rerun") Then
        For Each stepName In Array("discard", "rerun-text", "rerun-excel", "rerun-html", "rerun-xml")
            RunStep log, report, stepName, folder
            Failed log, stepName
        Next
    End If
    Set report = Nothing
    Note log, "end"
    log.Close
End Sub
'''


def batch(cases):
    """A script for a list of (name, folder, spec, wanted rows)."""
    lines = [COMMON]
    for name, folder, spec, wanted in cases:
        build(name, spec, lines)
    lines.append("Sub BuildCase(name, report, folder)")
    lines.append("    Select Case name")
    for name, folder, spec, wanted in cases:
        lines.append(f"    Case {quote(name)}")
        lines.append(f"        Build{name} report, folder")
    lines.append("    End Select")
    lines.append("End Sub")
    lines.append("Sub LogOnCase(name, report)")
    lines.append("    Select Case name")
    for name, folder, spec, wanted in cases:
        if "server" in spec:
            lines.append(f"    Case {quote(name)}")
            lines.append("        GiveLogOn report")
            if "subreport" in spec:
                lines.append("        GiveLogOn report.OpenSubreport(\"Same\")")
    lines.append("    End Select")
    lines.append("End Sub")
    for name, folder, spec, wanted in cases:
        lines.append(f"RunCase {quote(name)}, {quote(vb_path(folder))}, {wanted}")
        lines.append(f"WScript.Echo \"done {name}\"")
    return "\n".join(lines) + "\n"
