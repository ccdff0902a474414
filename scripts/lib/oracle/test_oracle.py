"""The oracle's own tools, without a server: every smaller case that --reduce may try is one that the oracle can build
and judge, and a kept output is read again once it is written anew.

usage: python3 -m unittest discover -s scripts/lib/oracle
"""

import sys
import tempfile
from fractions import Fraction
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import compare  # noqa: E402
import judge  # noqa: E402
import known  # noqa: E402
import main  # noqa: E402
import olap  # noqa: E402
import outputs  # noqa: E402
import postgres  # noqa: E402
import script  # noqa: E402


class SmallerCases(unittest.TestCase):
    def test_every_smaller_case_builds_and_is_judged(self):
        # Reports of every kind, cross-tabs among them, each with all the options that a seed gives it; a third of
        # them read from the server, whose data is written as SQL for it.
        for number in range(240):
            case = main.make_case(11, number, crosstabs=number % 4 == 0, server=number % 3 == 0)
            for other in main.smaller(case):
                with self.subTest(number=number, spec=main.describe(other["spec"])):
                    script.batch([("C", Path("case"), other["spec"], 10)])
                    judge.compute(other["spec"], other["data"])
                    if "server" in other["spec"]:
                        postgres.statements(other)


    def test_every_cube_builds_and_is_judged(self):
        for number in range(120):
            case = main.make_case(11, number, cubes=True)
            with self.subTest(number=number, spec=main.describe(case["spec"])):
                script.batch([("C", Path("case"), case["spec"], 10)])
                olap.description(case["spec"]["olap"], case["data"])
                olap.expected(case["spec"]["olap"], case["data"])


# Three customers in two regions and four sales: an amount of none, a quantity of none, and South's only sale a
# refund of its alpha's.
SMALL_DATA = {
    "sales": [[1, "s1", "alpha", 1000, 2, "2022-01-01", "2022-01-01 10:00:00", 0, 1],
              [2, "s2", "beta", 250, None, "2022-01-02", "2022-01-02 10:00:00", 0, 1],
              [3, "s3", "alpha", None, 5, "2022-01-03", "2022-01-03 10:00:00", 1, 2],
              [4, "s4", "beta", -300, 1, "2022-01-04", "2022-01-04 10:00:00", 1, 3]],
    "customers": [[1, "Ann", "North", None], [2, "Bob", "North", None], [3, "Cy", "South", None]],
    "regions": [["North", "Mo"], ["South", "Ny"]]}
SMALL_CUBE = {"dimensions": [{"name": "Customer", "levels": [list(level) for level in olap.CUSTOMER_LEVELS]},
                             {"name": "Goods", "levels": [["Category", "Sales", "Cat"]]}],
              "measures": [["Amount", "sum", "Amount"], ["Sales", "count", "Id"], ["Average", "average", "Amount"]]}


def small_grid(**grid):
    return {"cube": SMALL_CUBE, "seed": 0.5,
            "grid": {"rows": [], "columns": [], "members": {}, "slices": {}, "placement": "RH", **grid}}


class CubeCells(unittest.TestCase):
    def test_a_grids_cells_and_headings_are_the_sums_of_its_members_facts(self):
        # The regions down and the categories across, the amounts summed: South sold no alpha.
        [(headings, table)] = olap.expected(small_grid(rows=["Customer"], columns=["Goods"],
                                                       slices={"Measures": "Amount"}), SMALL_DATA)
        self.assertEqual(headings, [["", "alpha", "beta"]])
        self.assertEqual(table, [((("North",),), ["North"], [[Fraction(10)], [Fraction(5, 2)]]),
                                 ((("South",),), ["South"], [[""], [Fraction(-3)]])])

    def test_an_outer_member_heads_its_span_and_a_region_with_its_children_shows_their_figures(self):
        # The categories outside the regions, the measures across: each category's own line holds no cells.
        [(headings, table)] = olap.expected(small_grid(rows=["Goods", "Customer"], columns=["Measures"]),
                                            SMALL_DATA)
        self.assertEqual(headings, [["", "", "Amount", "Sales", "Average"]])
        self.assertEqual([(row, labels, cells) for row, labels, cells in table], [
            ((("alpha",),), ["alpha", ""], [[""]] * 3),
            ((("alpha",), ("North",)), ["", "North"], [[Fraction(10)], [Fraction(2)], [Fraction(10)]]),
            ((("alpha",), ("South",)), ["", "South"], [[""]] * 3),
            ((("beta",),), ["beta", ""], [[""]] * 3),
            ((("beta",), ("North",)), ["", "North"], [[Fraction(5, 2)], [Fraction(1)], [Fraction(5, 2)]]),
            ((("beta",), ("South",)), ["", "South"], [[Fraction(-3)], [Fraction(1)], [Fraction(-3)]])])
        # Both regions with their customers: a region's line is the subtotal of its customers'.
        [(_, table)] = olap.expected(small_grid(rows=["Customer"], columns=["Measures"],
                                                members={"Customer": [1, 1]}), SMALL_DATA)
        by_row = {row: (labels, cells) for row, labels, cells in table}
        self.assertEqual(set(by_row), {(("North",),), (("North", "Ann"),), (("North", "Bob"),), (("South",),),
                                       (("South", "Cy"),)})
        self.assertEqual(by_row[(("North",),)], (["North", ""], [[Fraction(25, 2)], [Fraction(3)],
                                                                 [Fraction(25, 4)]]))
        self.assertEqual(by_row[(("North", "Bob"),)], (["", "Bob"], [[""], [Fraction(1)], [""]]))
        self.assertEqual(by_row[(("South", "Cy"),)], (["", "Cy"], [[Fraction(-3)], [Fraction(1)], [Fraction(-3)]]))

    def test_an_axis_crossing_a_dimension_of_no_members_has_no_lines(self):
        # No sales: the regions are the customers' whether facts name them or not, the categories are none. Crossed
        # with the categories, either way round, the regions head nothing; alone they stand, each without a figure.
        no_facts = dict(SMALL_DATA, sales=[])
        for rows in (["Customer", "Goods"], ["Goods", "Customer"]):
            with self.subTest(rows=rows):
                [(headings, table)] = olap.expected(small_grid(rows=rows, columns=["Measures"]), no_facts)
                self.assertEqual(headings, [["", "", "Amount", "Sales", "Average"]])
                self.assertEqual(table, [])
        [(headings, table)] = olap.expected(small_grid(rows=["Customer"], columns=["Goods", "Measures"]), no_facts)
        self.assertEqual(headings, [[""], [""]])
        self.assertEqual(table, [((("North",),), ["North"], []), ((("South",),), ["South"], [])])

    def test_each_groups_grid_is_sliced_at_its_region(self):
        grids = olap.expected(small_grid(rows=["Goods"], columns=["Measures"], follow="Customer", placement="GH1"),
                              SMALL_DATA)
        self.assertEqual([[cells[0] for _, _, cells in table] for _, table in grids],
                         [[[Fraction(10)], [Fraction(5, 2)]], [[""], [Fraction(-3)]]])


class KnownCubeFaults(unittest.TestCase):
    def test_the_designs_that_the_faults_need_are_told_apart(self):
        # A selection before the measures on the columns; a selection across; a quantity of none outside the
        # regions.
        self.assertTrue(olap.selection_before_none(small_grid(rows=["Goods"], columns=["Customer", "Measures"],
                                                              members={"Customer": [0]})))
        self.assertFalse(olap.selection_before_none(small_grid(rows=["Customer"], columns=["Goods"],
                                                               members={"Customer": [0]})))
        self.assertTrue(olap.selection_across(small_grid(rows=["Goods"], columns=["Customer"],
                                                         members={"Customer": [0]})))
        self.assertFalse(olap.selection_across(small_grid(rows=["Customer"], columns=["Goods"],
                                                          members={"Customer": [0]})))
        cube = dict(SMALL_CUBE, dimensions=[SMALL_CUBE["dimensions"][0],
                                            {"name": "Goods", "levels": [["Quantity", "Sales", "Qty"]]}])
        nested = dict(small_grid(rows=["Goods", "Customer"], columns=["Measures"]), cube=cube)
        self.assertTrue(olap.empty_outer_caption(nested, SMALL_DATA))
        self.assertFalse(olap.empty_outer_caption(dict(nested, grid=dict(nested["grid"], rows=["Customer", "Goods"])),
                                                  SMALL_DATA))
        self.assertEqual([number for number, _, _ in known.KNOWN], [])

    def test_the_kept_seeds_make_the_designs_of_their_faults(self):
        # Each known fault of OLAP grids as a round found it: scripts/oracle 1 20270109 --first NUMBER --cubes shows
        # it again alone.
        def design(number):
            case = main.make_case(20270109, number, cubes=True)
            return case["spec"]["olap"], case["data"]

        olap_of, _ = design(34)
        self.assertTrue(olap.selection_before_none(olap_of))
        olap_of, _ = design(0)
        self.assertTrue(olap.selection_across(olap_of))
        self.assertTrue(olap.empty_outer_caption(*design(1)))
        olap_of, _ = design(219)
        self.assertGreater(len(olap_of["grid"]["rows"]), 1)


class KeptOutputs(unittest.TestCase):
    def test_a_file_written_again_under_its_name_is_read_again(self):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "text.txt"
            path.write_text("@D |1\n", encoding="utf-8")
            first, _ = outputs.read_text(path)
            path.unlink()
            path.write_text("@D |2\n@D |3\n", encoding="utf-8")
            second, _ = outputs.read_text(path)
            self.assertNotEqual(first, second)
            self.assertEqual([cells for _, cells, _ in second], [["2"], ["3"]])


class Readers(unittest.TestCase):
    def test_a_number_reads_as_its_format_code_shows_it(self):
        # Serial 45047.81853 is 1 May 2023 at 7:38:41 in the evening.
        for value, code, shown in [
                (-1234.565, "#,##0.00;-#,##0.00", "-1,234.57"), (1234.5, "0;-0", "1235"), (0.0, "#,##0.00", "0.00"),
                (-2.5, "#,##0.00;(#,##0.00)", "(2.50)"), (0.12345, "0.00%", "12.35%"), (12.5, '"$"#,##0.00', "$12.50"),
                (3.0, "General", "3"), (0.25, "General", "0.25"), (45047.0, 'm"/"d"/"yyyy', "5/1/2023"),
                (45047.81853, "m/d/yyyy h:mm:ssAM/PM", "5/1/2023 7:38:41PM"),
                (45047.81853, 'm"/"d"/"yyyy" "h":"mm":"ss"AM/PM', "5/1/2023 7:38:41PM"),
                (45047.81853, 'hh":"mm" on "yy"-"mm"-"dd', "19:38 on 23-05-01"),
                (45047.81853, "yyyy-mm-dd hh:mm:ss", "2023-05-01 19:38:41")]:
            with self.subTest(code=code, value=value):
                self.assertEqual(outputs.number_text(value, code, 0), shown)

    def test_a_plain_value_matches_only_what_prints_as_it(self):
        for want, kind, got, matches in [
                ("1,234.57", "number", "1234.565", True), ("1,234.56", "number", "1234.565", False),
                ("-0.50", "number", "-0.5", True), ("12.35%", "number", "12.345", True), ("3", "number", "3.4", True),
                ({"0.00", ""}, "number", None, True), ("", "number", "0", False),
                ("5/1/2023", "date", "2023-05-01", True), ("5/1/2023 7:38:41PM", "dateTime", "2023-05-01 19:38:41", True),
                ("5/1/2023 7:38:41AM", "dateTime", "2023-05-01 19:38:41", False), ("a b", "string", " a  b ", True)]:
            with self.subTest(want=want, got=got):
                self.assertEqual(compare.plain_matches(want, kind, got), matches)


def web_page(*pages):
    """A web page of the page engine's form, each page a width and its lines across (top, left, right), lines down
    (left, top, bottom) and texts (left, top, height, text)."""
    html = ["<html><body>"]
    for width, across, down, texts in pages:
        html.append(f'<div class="zt-page" style="width:{width:.2f}pt;height:612.00pt">')
        html += [f'<div class="zt-box" style="left:{left:.2f}pt;top:{top:.2f}pt;width:{right - left:.2f}pt;'
                 f'height:0.00pt;border-top:solid 0.05pt #000000;"></div>' for top, left, right in across]
        html += [f'<div class="zt-box" style="left:{left:.2f}pt;top:{top:.2f}pt;width:0.00pt;'
                 f'height:{bottom - top:.2f}pt;border-left:solid 0.05pt #000000;"></div>' for left, top, bottom in down]
        html += [f'<div class="zt-object" style="left:{left:.2f}pt;top:{top:.2f}pt;width:40.00pt;height:{height:.2f}pt;">'
                 f'<div>{text}</div></div>' for left, top, height, text in texts]
        html.append("</div>")
    return "\n".join(html + ["</body></html>"])


class WebPageGrid(unittest.TestCase):
    def test_a_cross_tabs_figures_are_read_where_they_stand_between_its_lines(self):
        # A grid of a row heading and three columns of two summaries, wider than the page: its second part, to the
        # right of the first on the same page box, holds a column with no text at all, not even its heading.
        parts = web_page((700, [(top, 18, 160) for top in (18, 40, 80, 120)] +
                          [(top, 200, 320) for top in (18, 40, 80, 120)],
                          [(left, 18, 120) for left in (18, 100, 160, 200, 260, 320)],
                          [(105, 23, 11, "A"), (205, 23, 11, "B"), (23, 45, 22, "one"), (23, 85, 22, "two"),
                           (105, 45, 11, "1"), (105, 56, 11, "2"), (105, 85, 11, "3"), (105, 96, 11, "4"),
                           (205, 45, 11, "5"), (205, 56, 11, "6"), (205, 85, 11, "7")]))
        # A grid of three summaries whose last row, alone on the next page, shows no row heading and no figure of its
        # second summary: the summaries stand as far apart as on the page before.
        pages = web_page((300, [(18, 18, 160), (40, 18, 160), (80, 18, 160)],
                          [(left, 18, 80) for left in (18, 100, 160)],
                          [(105, 23, 11, "A"), (23, 45, 33, "one"), (105, 45, 11, "1"), (105, 56, 11, "2"),
                           (105, 67, 11, "3")]),
                         (300, [(18, 18, 160), (40, 18, 160), (80, 18, 160)],
                          [(left, 18, 80) for left in (18, 100, 160)],
                          [(105, 23, 11, "A"), (105, 45, 11, "4"), (105, 67, 11, "6")]))
        # A grid of two heading rows whose first shows no text: its body starts below the second.
        headings = web_page((300, [(top, 18, 110) for top in (18, 40, 60, 100)],
                             [(left, 18, 100) for left in (18, 50, 110)],
                             [(55, 44, 11, "Centre"), (23, 65, 22, "F"), (55, 65, 11, "1"), (55, 76, 11, "2")]))
        for name, html, (width, heading_rows, columns), due in [
                ("parts", parts, (2, 1, 3),
                 [[""] * 7, ["", "1", "2", "5", "6", "", ""], ["", "3", "4", "7", "", "", ""]]),
                ("pages", pages, (3, 1, 1), [[""] * 4, ["", "1", "2", "3"], ["", "4", "", "6"]]),
                ("headings", headings, (2, 2, 1), [[""] * 3, [""] * 3, ["", "1", "2"]])]:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = Path(folder) / "grid.html"
                path.write_text(html, encoding="utf-8")
                self.assertEqual(outputs.read_html_grid(path, 1, width, heading_rows, columns), due)


if __name__ == "__main__":
    unittest.main()
