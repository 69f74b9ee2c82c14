"""The demo generator's --check names every text, picture and frame format the code uses that
its tables lack."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "demo_level"))

import make_demo_level  # noqa: E402


class DemoLevelCheckTest(unittest.TestCase):
    def setUp(self):
        self.texts = dict(make_demo_level.TEXTS)
        self.sheets = list(make_demo_level.SHEETS)
        self.formats = dict(make_demo_level.NAME_FORMATS)

    def tearDown(self):
        make_demo_level.TEXTS.clear()
        make_demo_level.TEXTS.update(self.texts)
        make_demo_level.SHEETS[:] = self.sheets
        make_demo_level.NAME_FORMATS.clear()
        make_demo_level.NAME_FORMATS.update(self.formats)

    def test_the_tables_hold_everything_the_code_names(self):
        self.assertEqual(make_demo_level.missing_texts(), [])
        self.assertEqual(make_demo_level.missing_pictures(make_demo_level.outputs()), [])

    def test_a_text_the_code_shows_is_missed(self):
        for text_id in (1, 42, 61, 83, 88):
            del make_demo_level.TEXTS[text_id]
        missing = [text_id for text_id, _ in make_demo_level.missing_texts()]
        self.assertEqual(missing, [1, 42, 61, 83, 88])

    def test_a_frame_the_code_asks_for_is_missed(self):
        files = make_demo_level.outputs()
        dropped = {"tendiamond.png", "cat0301.png"}
        make_demo_level.SHEETS[:] = [(path, texture, colour, [frame for frame in frames if frame[0] not in dropped])
                                     for path, texture, colour, frames in self.sheets]
        missing = {name for name, _ in make_demo_level.missing_pictures(files)}
        self.assertEqual(missing, dropped)

    def test_a_format_without_its_numbers_is_named(self):
        del make_demo_level.NAME_FORMATS["u30%d.png"]
        missing = [name for name, _ in make_demo_level.missing_pictures(make_demo_level.outputs())]
        self.assertIn("the format u30%d.png", missing)


if __name__ == "__main__":
    unittest.main()
