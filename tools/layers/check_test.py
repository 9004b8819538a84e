#!/usr/bin/env python3
"""The layer check on tiny trees of its own: an allowed edge passes, a back edge fails and
is named, and the table's own rules hold. Run by scripts/test before the real check."""

import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402

TABLE = """
[allowed]
core:
ui:      core
shop:    core ui
ui:      shop/Popup.h
"""


class LayerCheckTest(unittest.TestCase):
    def run_check(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), 'w') as out:
                    out.write(text)
            table_path = os.path.join(root, 'layers.txt')
            with open(table_path, 'w') as out:
                out.write(table)
            out = io.StringIO()
            status = check.check(root, table_path, out)
            return status, out.getvalue()

    BASE = {
        'src/core/Clock.h': '#pragma once\n',
        'src/ui/Panel.h': '#pragma once\n#include "core/Clock.h"\n#include "shop/Popup.h"\n',
        'src/shop/Popup.h': '#pragma once\n#include "ui/Panel.h"\n',
        'src/shop/Cart.h': '#pragma once\n',
    }

    def test_allowed_edges_and_a_named_seam_pass(self):
        status, out = self.run_check(self.BASE)
        self.assertEqual(status, 0, out)
        self.assertIn('0 problems', out)

    def test_a_back_edge_fails_and_names_the_file_and_the_include(self):
        files = dict(self.BASE)
        files['src/core/Clock.cpp'] = '#include "core/Clock.h"\n\n#include "ui/Panel.h"\n'
        files['src/ui/Panel.cpp'] = '#include "shop/Cart.h"\n'
        status, out = self.run_check(files)
        self.assertEqual(status, 1)
        self.assertIn('src/core/Clock.cpp:3: #include "ui/Panel.h": core may not include ui', out)
        self.assertIn('src/ui/Panel.cpp:1: #include "shop/Cart.h": ui may not include shop', out)
        self.assertIn('2 problems', out)

    def test_a_test_folder_follows_its_subjects_layer(self):
        files = dict(self.BASE)
        files['tests/core/CoreFixture.h'] = '#pragma once\n#include "core/Clock.h"\n'
        files['tests/ui/PanelTest.cpp'] = '#include "core/CoreFixture.h"\n#include "ui/Panel.h"\n'
        files['tests/core/ClockTest.cpp'] = '#include "CoreFixture.h"\n#include "ui/Panel.h"\n'
        status, out = self.run_check(files)
        self.assertEqual(status, 1)
        self.assertIn('tests/core/ClockTest.cpp:2: #include "ui/Panel.h": tests/core may not include ui', out)
        self.assertIn('1 problems', out)

    def test_a_cycle_in_the_table_a_stale_exception_and_an_unknown_folder_fail(self):
        files = dict(self.BASE)
        files['src/town/Hall.h'] = '#pragma once\n#include "core/Clock.h"\n'
        table = TABLE + 'core: ui\n[to remove]\nshop: core/Clock.h\n'
        status, out = self.run_check(files, table)
        self.assertEqual(status, 1)
        self.assertIn('cycle: core -> ui -> core', out)
        self.assertIn('shop: core/Clock.h is allowed but no include uses it', out)
        self.assertIn('no line for the folder town', out)


if __name__ == '__main__':
    unittest.main(verbosity=1)
