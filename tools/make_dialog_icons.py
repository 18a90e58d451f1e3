#!/usr/bin/env python3
"""Paints the 32x32 icons of the palette dialogs' colour buttons with the
shapes and painter of make_icons.py (a 16-unit drawing scaled to 32 pixels).

Run from the project root:  tools/make_dialog_icons.py [output folder]
The output (res/images/*32x32.png by default) is committed; rerun the tool
after changing a drawing.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icons  # noqa: E402

ICONS = {
    # the colour buttons of the tint, gradient tint and pattern dialogs show
    # this frame until a colour is set
    "empty32x32.png": (make_icons.empty(), 32),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("res", "images")
    os.makedirs(out, exist_ok=True)
    for name, (shapes, size) in ICONS.items():
        make_icons.write_png(os.path.join(out, name), make_icons.paint(shapes, size))


if __name__ == "__main__":
    main()
