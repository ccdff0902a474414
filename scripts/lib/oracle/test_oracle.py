"""The oracle's own tools, without a server: every smaller case that --reduce may try is one that the oracle can build
and judge, and a kept output is read again once it is written anew.

usage: python3 -m unittest discover -s scripts/lib/oracle
"""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import compare  # noqa: E402
import judge  # noqa: E402
import main  # noqa: E402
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


if __name__ == "__main__":
    unittest.main()
