"""The oracle's own tools, without a server: every smaller case that --reduce may try is one that the oracle can build
and judge, and a kept output is read again once it is written anew.

usage: python3 -m unittest discover -s scripts/lib/oracle
"""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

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


if __name__ == "__main__":
    unittest.main()
