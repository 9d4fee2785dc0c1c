"""Places on the main window at its default size (1300 by 700 points), where the tour's highlights
and hints point. The overlay layer covers the whole window, so these are window coordinates.
Negative values count from the right or bottom edge, so they follow a resized window.

The left-hand bar is 61 wide; its eight page buttons are 41 square, 11 from its left edge, the first one 50 from the top and each next one 71 lower (30 apart). The help button sits
centred under them, 10 above the bottom edge, 26 square.
"""

TAB_BAR_WIDTH = 61
PAGES = ["home", "time", "schedule", "board", "resources", "priority", "data", "settings"]


def page_button_centre(page):
    index = PAGES.index(page)
    return 31.5, 50 + index * 71 + 20.5


HELP_BUTTON_CENTRE = (30, -23)
