// The readers that judge a workbook: Python's xlrd, which reads each cell's type and value, and LibreOffice in headless
// mode, which converts every sheet to separated values as it shows them. Both are compared, by a script of the test's
// own, with the rows that SQL gives from the test's database: the judges share no code with the export.
#pragma once

#include "tests/harness/SqliteFixture.h"
#include "tests/harness/UnixShell.h"

#include <fstream>
#include <string>

namespace zentyr::test {

// Each row of SQL against the next row of the sheets (the sheets read one after the other; with `headings`, the first
// row of each sheet holds the column names and is checked apart). A None is an empty cell; a number is a number cell
// of that value; a text of the form yyyy-mm-dd (with a time) is a date cell of that day, or, with `datetext`, a text
// that reads as that day; any other text a text cell. LibreOffice's texts are compared likewise: numbers with their
// grouping removed, dates in any of the forms that the report's formats give.
inline constexpr char workbookJudgeScript[] = R"(import csv, datetime, glob, json, os, re, sqlite3, subprocess, sys
import xlrd
book_path, database, query, headings, reader, out = sys.argv[1:7]
query = open(query, encoding='utf-8').read()
headings = json.loads(open(headings, encoding='utf-8').read())
table = sqlite3.connect(database).execute(query).fetchall()
problems = []
date_form = re.compile(r'^\d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?$')

def sheets_by_xlrd():
    book = xlrd.open_workbook(book_path)
    for sheet in book.sheets():
        rows = [[(sheet.cell_type(r, c), sheet.cell_value(r, c)) for c in range(sheet.ncols)] for r in range(sheet.nrows)]
        yield book, rows

def check_xlrd():
    rows = []
    for book, sheet in sheets_by_xlrd():
        if headings:
            if not sheet or [v for t, v in sheet[0]][:len(headings)] != headings:
                problems.append('headings %r' % (sheet[0] if sheet else None))
            sheet = sheet[1:]
        rows += [(book, row) for row in sheet]
    if len(rows) != len(table):
        problems.append('xlrd rows %d, table %d' % (len(rows), len(table)))
    for (book, row), expected in zip(rows, table):
        row = row + [(xlrd.XL_CELL_EMPTY, '')] * (len(expected) - len(row))
        for (kind, value), want in zip(row, expected):
            if want is None or want == '':
                ok = kind in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) or (kind == xlrd.XL_CELL_TEXT and value == '')
            elif isinstance(want, (int, float)):
                ok = kind == xlrd.XL_CELL_NUMBER and abs(value - want) <= 1e-9 * max(1, abs(want))
            elif date_form.match(want):
                if kind != xlrd.XL_CELL_DATE:
                    ok = False
                else:
                    got = xlrd.xldate.xldate_as_datetime(value, book.datemode)
                    ok = got.strftime('%Y-%m-%d %H:%M:%S' if ' ' in want else '%Y-%m-%d') == want
            else:
                ok = kind == xlrd.XL_CELL_TEXT and value == want
            if not ok:
                problems.append('xlrd cell %r, expected %r' % ((kind, value), want))

def same_date(text, want):
    for form in ('%Y-%m-%d', '%m/%d/%Y', '%d/%m/%Y', '%Y-%m-%d %H:%M:%S', '%m/%d/%Y %H:%M:%S', '%m/%d/%Y %I:%M:%S %p'):
        try:
            got = datetime.datetime.strptime(text, form)
        except ValueError:
            continue
        if got.strftime('%Y-%m-%d %H:%M:%S' if ' ' in want else '%Y-%m-%d') == want:
            return True
    return False

def check_libreoffice():
    folder = os.path.dirname(book_path)
    profile = 'file://' + os.path.join(folder, 'profile')
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--convert-to',
                    'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1',
                    '--outdir', os.path.join(folder, 'csv'), book_path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    files = sorted(glob.glob(os.path.join(folder, 'csv', '*.csv')),
                   key=lambda name: int(re.search(r'(\d+)\.csv$', name).group(1)) if re.search(r'Sheet(\d+)\.csv$', name) else 0)
    if not files:
        problems.append('LibreOffice wrote no sheet')
        return
    rows = []
    for name in files:
        sheet = list(csv.reader(open(name, newline='', encoding='utf-8')))
        if headings:
            sheet = sheet[1:]
        rows += sheet
    if len(rows) != len(table):
        problems.append('LibreOffice rows %d, table %d' % (len(rows), len(table)))
    for row, expected in zip(rows, table):
        row = row + [''] * (len(expected) - len(row))
        for text, want in zip(row, expected):
            if want is None or want == '':
                ok = text == ''
            elif isinstance(want, (int, float)):
                try:
                    ok = abs(float(text.replace(',', '').replace('$', '').replace('(', '-').replace(')', '')) - want) <= 1e-9 * max(1, abs(want))
                except ValueError:
                    ok = False
            elif date_form.match(want):
                ok = same_date(text, want)
            else:
                ok = text == want
            if not ok:
                problems.append('LibreOffice text %r, expected %r' % (text, want))

def layout():
    # The page breaks and column widths of each sheet, as xlrd reads the records that hold them.
    book = xlrd.open_workbook(book_path, formatting_info=True)
    return json.dumps({'breaks': [[row for row, first, last in sheet.horizontal_page_breaks] for sheet in book.sheets()],
                       'widths': [[sheet.colinfo_map[c].width if c in sheet.colinfo_map else None
                                   for c in range(sheet.ncols)] for sheet in book.sheets()]})

def formulas(shown):
    # The sheets' cells as LibreOffice holds them, formulas as their text; or as it shows them, by their formats.
    folder = os.path.dirname(book_path)
    options = '44,34,76,1,,1033,false,true,true,false,false,-1' if shown else '44,34,76,1,,0,false,true,false,true,false,-1'
    subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(folder, 'profile'), '--headless',
                    '--convert-to', 'csv:Text - txt - csv (StarCalc):' + options,
                    '--outdir', os.path.join(folder, 'formulas'), book_path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    return ''.join(open(name, encoding='utf-8').read() for name in sorted(glob.glob(os.path.join(folder, 'formulas', '*.csv'))))

if reader in ('layout', 'formulas', 'shown'):
    try:
        text = layout() if reader == 'layout' else formulas(reader == 'shown')
    except Exception as error:
        text = '%s: %s' % (type(error).__name__, error)
    open(out, 'w', encoding='utf-8').write(text)
    sys.exit(0)

try:
    if reader in ('xlrd', 'both'):
        check_xlrd()
    if reader in ('libreoffice', 'both'):
        check_libreoffice()
except Exception as error:
    problems.append('%s: %s' % (type(error).__name__, error))
open(out, 'w', encoding='utf-8').write('\n'.join(problems[:20]) if problems else 'same %d' % len(table))
)";

/// What the readers say of `workbook`, exported from the SQLite file `database`, against the rows of `query`;
/// `headings` is a JSON list of the column headings that each sheet begins with, or "[]". `reader` is "xlrd",
/// "libreoffice" or "both"; "layout" gives instead xlrd's page breaks and column widths of each sheet as JSON, and
/// "formulas" LibreOffice's cells with the text of their formulas, and "shown" its cells as its formats show them.
inline std::string judgeWorkbook(const std::wstring& database, const std::string& workbook, const std::string& query,
                                 const std::string& headings = "[]", const std::wstring& reader = L"both")
{
    const UnixScratch scratch(L"zentyr-xls-test");
    std::ofstream(scratch.drivePath(L"made.xls").c_str(), std::ios::binary) << workbook;
    std::ofstream(scratch.drivePath(L"judge.py").c_str(), std::ios::binary) << workbookJudgeScript;
    std::ofstream(scratch.drivePath(L"query.sql").c_str(), std::ios::binary) << query;
    std::ofstream(scratch.drivePath(L"headings.json").c_str(), std::ios::binary) << headings;
    // Without a database the queries run against an empty one.
    if (!database.empty())
        CopyFileW(database.c_str(), scratch.drivePath(L"data.db").c_str(), FALSE);
    // The distribution's Python, whose readers the project's packages install.
    const std::wstring command = L"/usr/bin/python3 " + scratch.hostPath(L"judge.py") + L" " +
                                 scratch.hostPath(L"made.xls") + L" " + scratch.hostPath(L"data.db") + L" " +
                                 scratch.hostPath(L"query.sql") + L" " + scratch.hostPath(L"headings.json") + L" " +
                                 reader + L" " + scratch.hostPath(L"judge.out");
    constexpr int officeSeconds = 300;
    const bool ran = runShell(command, scratch.hostPath(L"judge.done"), officeSeconds);
    return ran ? fileText(scratch.drivePath(L"judge.out")) : "the judge did not run";
}

inline std::string judgeWorkbook(const SqliteFixture& data, const std::string& workbook, const std::string& query,
                                 const std::string& headings = "[]", const std::wstring& reader = L"both")
{
    return judgeWorkbook(data.path(), workbook, query, headings, reader);
}

// The pictures of a workbook: xlrd reads it with its formatting, which parses every object record, and says what it
// finds amiss; LibreOffice converts it to the zipped form, whose drawing lists each picture's anchor and whose media
// hold each picture's data. The answer: "pictures N, images M, at [[row, column], ...]", and xlrd's complaints.
inline constexpr char workbookPicturesScript[] = R"(import glob, io, os, re, subprocess, sys, zipfile
import xlrd
book_path, out = sys.argv[1:3]
folder = os.path.dirname(book_path)
log = io.StringIO()
xlrd.open_workbook(book_path, formatting_info=True, logfile=log)
complaints = [line for line in log.getvalue().splitlines() if line.strip()]
subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(folder, 'profile'), '--headless',
                '--convert-to', 'xlsx', '--outdir', os.path.join(folder, 'xlsx'), book_path],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
converted = zipfile.ZipFile(glob.glob(os.path.join(folder, 'xlsx', '*.xlsx'))[0])
names = converted.namelist()
images = [name for name in names if name.startswith('xl/media/')]
anchors = []
for name in sorted(name for name in names if re.match(r'xl/drawings/drawing\d+\.xml$', name)):
    drawing = converted.read(name).decode('utf-8')
    for anchor in re.findall(r'<xdr:(?:twoCellAnchor|oneCellAnchor)\b.*?</xdr:(?:twoCellAnchor|oneCellAnchor)>', drawing, re.S):
        if '<xdr:pic>' in anchor:
            start = re.search(r'<xdr:from><xdr:col>(\d+)</xdr:col><xdr:colOff>-?\d+</xdr:colOff><xdr:row>(\d+)</xdr:row>', anchor)
            anchors.append([int(start.group(2)), int(start.group(1))] if start else None)
open(out, 'w', encoding='utf-8').write('pictures %d, images %d, at %s%s' % (
    len(anchors), len(images), anchors, ''.join('\n' + line for line in complaints[:10])))
)";

inline std::string workbookPictures(const std::string& workbook)
{
    const UnixScratch scratch(L"zentyr-xls-test");
    std::ofstream(scratch.drivePath(L"made.xls").c_str(), std::ios::binary) << workbook;
    std::ofstream(scratch.drivePath(L"pictures.py").c_str(), std::ios::binary) << workbookPicturesScript;
    const std::wstring command = L"/usr/bin/python3 " + scratch.hostPath(L"pictures.py") + L" " +
                                 scratch.hostPath(L"made.xls") + L" " + scratch.hostPath(L"pictures.out") + L" 2> " +
                                 scratch.hostPath(L"pictures.err");
    constexpr int officeSeconds = 300;
    const bool ran = runShell(command, scratch.hostPath(L"pictures.done"), officeSeconds);
    return ran ? fileText(scratch.drivePath(L"pictures.out")) + fileText(scratch.drivePath(L"pictures.err"))
               : "the judge did not run";
}

} // namespace zentyr::test
