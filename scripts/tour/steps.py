"""The tour's 134 instruction steps, written about the demo's sample portfolio (Halvorsen Marine
Instruments: Sensor Platform 3.0 with its late beta waiting on Sofia Berg, the only firmware
engineer; the Customer Portal Relaunch that the Demo User runs; the ERP Migration held by its start
point; the trade fair in Hamburg whose opening day does not move; the scenario "Second firmware
engineer").

Each step: id, note, dialog (left, top, width, height), the dialog's title, paragraphs and buttons,
and optionally a highlight (circle or rounded rectangle) and a hint (style, caption, the arrow's
point and the vector from it to the caption). A hint given with shown=False is kept in the data but
not drawn (its step has no hint element).
"""

from layout import HELP_BUTTON_CENTRE, page_button_centre

BUTTON_STYLE = "color:#FF000040; text-align: right; text-decoration:underline"
NEXT = ("next", "continue ...")
YES = ("next", "Yes, continue ...")
LATER = ("suspend", "No, maybe later.")
AWAY = ("quit", "No, go away!")
TRY = ("exit", "Let me try it myself first.")
CLOSE = ("exit", "Close the tour for now.")


def circle(cx, cy, d, pulse=0):
    return dict(IsCircle=True, CenterX=cx, CenterY=cy, Diameter=d, left=0, top=0, witdth=0, height=0, pulse=pulse)


def rect(left, top, width, height, pulse=6):
    return dict(IsCircle=False, CenterX=0, CenterY=0, Diameter=0, left=left, top=top, witdth=width, height=height,
                pulse=pulse)


def page_button(page):
    x, y = page_button_centre(page)
    return circle(x, y, 48, 5)


def page_hint(page, caption):
    x, y = page_button_centre(page)
    return ("WhiteBoardArrowR", caption, x + 26, y, 110, 30)


def html(title, paragraphs, buttons, picture=None):
    out = "<h1>%s</h1>" % title
    for p in paragraphs:
        out += "<p>%s</p>" % p
    if picture:
        # A picture of the application (resources/demo/tour/pictures, made by make-tour-pictures),
        # embedded beside the definition, 400 by 140 points.
        out += '<img src="#demo/tour/pictures/%s.png" width="400" height="140">' % picture
    for command, label in buttons:
        out += '<h3 OnClick="%s" style="%s">%s</h3>' % (command, BUTTON_STYLE, label)
    return out


# The home page's words: its title and the buttons at the top right, the reported time, the
# attention list, the latest updates, the notes' heading and the calendar column (its heading, the
# person list and the days).
HOME_WORDS = [(600, 0, 760, 46), (1215, 0, 1300, 46), (66, 84, 706, 124), (66, 135, 380, 222), (392, 135, 706, 392),
              (718, 84, 994, 182), (996, 55, 1300, 700)]
HOME_PERSON_LIST = (996, 55, 1256, 124)
HOME_TODAY = (996, 124, 1300, 184)

STEPS = []


def step(id, note, dialog, title, paragraphs, buttons=(NEXT,), highlight=None, hint=None, hint_shown=True, maxx=0,
         idle="DialogDefault", picture=None, words=(), about=()):
    """words: where the page shows text at the default window size (x1, y1, x2, y2); the hint's
    caption keeps off it, so it neither hides the page's words nor is lost among them.
    about: further places the step talks about beside its highlight; neither the dialog's bubble
    nor the caption covers them."""
    STEPS.append(dict(id=id, note=note, dialog=dialog, text=html(title, paragraphs, buttons, picture), highlight=highlight,
                      hint=hint, hint_shown=hint_shown, maxx=maxx, idle=idle, words=list(words) + list(about),
                      about=list(about)))


# --- 1 Welcome ------------------------------------------------------------------------------------
step(101, "Welcome", (-1, -1, 400, 250), "Welcome!",
     ["Hi, I am your guide. This demo holds the projects of Halvorsen Marine Instruments, and one "
      "firmware engineer everybody needs. Shall I show you around?"],
     (YES, LATER, AWAY), hint=("WhiteBoardArrowR", "", 0, 0, 0, 0), hint_shown=False, idle="Welcome")

# --- 2 Navigation ---------------------------------------------------------------------------------
step(102, "Navigation", (200, 120, 420, 270), "Navigation",
     ["The bar on the left leads to the eight pages of The Quillon. Each button opens one page; "
      "Ctrl+1 to Ctrl+8 do the same from the keyboard.",
      "Let me show you what each page is for."],
     (YES, LATER, AWAY), highlight=rect(6, 45, 50, 565, 4))
step(104, "Home", (200, 40, 420, 200), "Home",
     ["<b>Home</b> is your desk: your calendar, the time you reported, what needs your attention and the "
      "latest updates of the projects you follow."],
     highlight=page_button("home"), hint=page_hint("home", "Home"), words=HOME_WORDS)
step(106, "Report Time", (200, 110, 420, 200), "Report Time",
     ["On the <b>time</b> page you report the hours you worked and update the status of your activities. "
      "The Demo User's own work is the management review of the ISO 27001 certification."],
     highlight=page_button("time"), hint=page_hint("time", "Time"), words=HOME_WORDS)
step(108, "Work Schedule", (200, 180, 420, 200), "Work Schedule",
     ["The <b>work schedule</b> says who works when: part time, holidays, vacations, courses. The "
      "scheduler plans every activity around it."],
     highlight=page_button("schedule"), hint=page_hint("schedule", "Work schedule"), words=HOME_WORDS)
step(110, "Zephra", (200, 250, 420, 200), "Planning Board",
     ["The <b>planning board</b> shows one project as a plan: activities with ranged estimates, "
      "milestones, risks and their dependencies."],
     highlight=page_button("board"), hint=page_hint("board", "Plans"), words=HOME_WORDS)
step(112, "Lumio", (200, 320, 420, 200), "Resource View",
     ["The <b>resource view</b> puts every person and project on one timeline, with the forecast "
      "spread of each finish date."],
     highlight=page_button("resources"), hint=page_hint("resources", "Resources"), words=HOME_WORDS)
step(114, "Priority", (200, 390, 420, 200), "Priority List",
     ["The <b>priority list</b> orders the milestones that matter. The scheduler serves them from the "
      "top: the design review of Sensor Platform 3.0 comes first, its beta fifth."],
     highlight=page_button("priority"), hint=page_hint("priority", "Priorities"), words=HOME_WORDS)
step(116, "Reports", (200, 400, 420, 200), "Data",
     ["The <b>data</b> page holds the project reports, the follow-up of every project and a grid to "
      "explore all reported and planned hours."],
     highlight=page_button("data"), hint=page_hint("data", "Data"), words=HOME_WORDS)
step(118, "Settings", (200, 420, 420, 220), "Settings",
     ["<b>Settings</b> holds the users, categories, work types and hour costs of the organisation, and "
      "this tour's own switch."],
     highlight=page_button("settings"), hint=page_hint("settings", "Settings"), words=HOME_WORDS)
step(120, "Help", (200, -260, 420, 200), "Help",
     ["The question mark at the bottom of the bar helps on the page you are on: it opens the page's "
      "manual where a help site is set up, and otherwise my tours of the page. F1 does the same."],
     highlight=circle(HELP_BUTTON_CENTRE[0], HELP_BUTTON_CENTRE[1], 30, 18),
     hint=("WhiteBoardArrowR", "Help", 48, -23, 110, -40), words=HOME_WORDS)
step(122, "Next Step", (220, 200, 440, 220), "Next Step",
     ["That was the tour of the bar. Next, open the <b>planning board</b> and I will show you the "
      "plan of Sensor Platform 3.0."],
     highlight=page_button("board"), hint=page_hint("board", "Click here"), words=HOME_WORDS)

# --- 3 Project Plans (planning board) -------------------------------------------------------------
# The board's words with Sensor Platform 3.0 open: the buttons and the project's name along the top,
# the tree with the project unfolded, the plan's left end beside the lit plan (the plan's names run
# from y 250 to 490) and the view and colour buttons on the right.
BOARD_WORDS = [(63, 0, 1300, 50), (63, 70, 313, 600), (316, 250, 1248, 490), (1252, 55, 1300, 630)]
# With the plan's steps, also the hints of the view, colour and analysis buttons, which fade in over the
# plan's right edge beside their buttons: the view buttons' from y 86 to 287, the others' from 336 to
# 625, where they stand at 1000 by 620 (the column keeps to the window's right edge, a caption keeps its
# place unless the window's edge pushes it in) and from there to the right and bottom edges.
PLAN_WORDS = BOARD_WORDS + [(849, 86, 1300, 287), (747, 336, 1300, 700)]
# The items the plan's steps name, where the chapter shows them: Sensor Platform 3.0 fitted into the
# board at the window's default size (the chapter fits the plan when it starts), each with its label
# and a few points of margin; the risk's diamond sits at the view's right edge (x 1249).
SENSOR_DRIVER_REWRITE = rect(588, 262, 128, 85, 6)
BETA_RELEASE = rect(1111, 300, 128, 84, 6)
SENSOR_ACCURACY_RISK = rect(1164, 367, 85, 91, 6)
FIELD_TRIAL_DEPENDENCY = rect(837, 257, 49, 61, 6)
step(201, "Zephra", (-1, -1, 480, 290), "Project Plans",
     ["This is the planning board. It shows one project at a time, the one double-clicked in the tree. "
      "I have opened <b>Sensor Platform 3.0</b> from Product development for you, to follow its story: the next "
      "sensor generation of Halvorsen Marine Instruments.",
      "Shall I explain how to read a plan?"],
     (YES, LATER, AWAY), picture="board")
step(202, "Zephra intro", (120, 120, 360, 300), "The Plan",
     ["Everything right of the tree is the plan: groups of activities laid out from left to right in "
      "the order they depend on each other.",
      "The beta release of Sensor Platform 3.0 is late, and you will soon see why."],
     highlight=circle(520, 50, -4, 0))
step(210, "Zephra Activity symbol", (120, 300, 420, 240), "Activities",
     ["Each named dot is an activity; its estimate is a range, the best and the worst case. Work "
      "already done is drawn pale. The colour tells its group; the person button under <b>Color</b> "
      "colours it by who does it.",
      "Coloured by person, most of the firmware turns Sofia Berg's red."],
     highlight=SENSOR_DRIVER_REWRITE, hint=("WhiteBoardArrowL", "Activities", 600, 140, -60, 160),
     words=PLAN_WORDS)
step(212, "Milestones", (120, 300, 420, 220), "Milestones",
     ["Stars are milestones, on the right of the plan. <b>Beta release</b> and <b>Product launch</b> are priority points: the "
      "scheduler plans towards them and forecasts their dates."],
     highlight=BETA_RELEASE, hint=("WhiteBoardArrowL", "Milestones", 700, 200, -80, 120),
     words=PLAN_WORDS)
step(214, "Ext DiskRisk and start", (120, 300, 440, 260), "External Work, Risks and Start Points",
     ["A large red-framed diamond with an exclamation mark is a risk: <i>Sensor accuracy below "
      "target</i> may send the front-end back to the lab. A square is external work, such as the enclosure tooling from the "
      "supplier: it takes calendar time but nobody's hours. A start point holds work until a date."],
     highlight=SENSOR_ACCURACY_RISK, hint=("WhiteBoardArrowL", "Risks", 760, 260, -90, 100),
     words=PLAN_WORDS)
step(216, "Dependencies", (120, 300, 420, 220), "Dependencies",
     ["The lines are dependencies: finish to start, start to start with an offset, finish together. "
      "The lit one lets the field trial wait for the system integration test, which waits for the beta "
      "release and so for the firmware, which waits for Sofia."],
     highlight=FIELD_TRIAL_DEPENDENCY, hint=("WhiteBoardArrowL", "Dependencies", 820, 180, -100, 150),
     words=PLAN_WORDS)
step(218, "Creating Activities", (120, 260, 440, 240), "Linking Activities",
     ["In the edit view (the pen under <b>View</b>) a selected activity shows two connection points: "
      "click one, then the activity it should link to. The scheduler plans the change at once."],
     highlight=rect(520, 60, -52, -10, 6))
step(220, "Try or Continue", (-1, -1, 420, 220), "Try it!",
     ["Play with the plan: this is your own copy of the demo data, nothing can break.",
      "When you are ready, I will show you the main interactions of the pages."],
     (NEXT, TRY))

# --- 4 Main Interactions --------------------------------------------------------------------------
step(250, "Main Interactions", (-1, -1, 460, 250), "Main Interactions",
     ["A few buttons work the same on the planning board, the resource view, the work schedule and the "
      "priority list. Shall I show them to you?"],
     (YES, LATER, AWAY))
step(252, "Reload", (-560, 90, 420, 200), "Reload",
     ["Ctrl+R reloads the data. In the full edition many people plan in one database, and a reload "
      "brings in what the others changed."],
     highlight=rect(-42, 4, 38, 42, 6), hint=("WhiteBoardArrowL", "Reload", -250, 54, -60, 60))
step(254, "Run scheduler", (-560, 90, 420, 220), "The Scheduler",
     ["Every change runs the scheduler: it places the remaining work of every project by priority, then "
      "simulates a thousand possible futures to forecast the finish dates. This button (Ctrl+S) runs it "
      "by hand and glows while it works; its warning sign tells that the scheduler has something to say."],
     highlight=rect(-82, 4, 38, 42, 6), hint=("WhiteBoardArrowL", "Run scheduler", -150, 54, -60, 80))
step(256, "Print and copy", (-560, 90, 420, 200), "Print and Copy",
     ["Ctrl+P prints the page you see, Ctrl+C copies it as a picture for your slides."],
     (NEXT, TRY), highlight=rect(-162, 4, 78, 42, 6))
step(260, "Left side buttons", (200, 120, 400, 200), "Left Side Buttons",
     ["The buttons on the left side of the bar switch the pages; the one you are on is marked."],
     (CLOSE,), highlight=rect(6, 45, 50, 565, 4), hint=("WhiteBoardArrowR", "Pages", 56, 300, 100, 30),
     hint_shown=False)

# --- 5 Project Creation ---------------------------------------------------------------------------
step(258, "Live view", (-1, -1, 460, 250), "Project Creation",
     ["Let us look at how projects are found, opened and made. The plan you see is live: it follows "
      "every change and every forecast."],
     highlight=rect(520, 60, -52, -10, 6))
step(262, "Tree view", (380, 90, 420, 220), "The Project Tree",
     ["The tree on the left lists the portfolio by category: product development, digital services, "
      "IT and infrastructure, marketing, compliance, operations."],
     highlight=rect(63, 48, 250, -6, 6), hint=("WhiteBoardArrowR", "Projects", 300, 200, 80, 120))
step(264, "Search and filter", (380, 90, 420, 220), "Search and Filter",
     ["Type into the search field to find a project or an activity by name. The filter shows only the "
      "projects of the statuses you choose: active, planned, done."],
     highlight=rect(63, 48, 250, 24, 6), hint=("WhiteBoardArrowR", "Search", 320, 100, 80, 110), words=BOARD_WORDS)
step(266, "Open a project", (380, 120, 420, 200), "Open a Project",
     ["Double-click <b>Customer Portal Relaunch</b> in the tree to open it: that is the project you run "
      "as the Demo User."],
     highlight=rect(63, 70, 250, -6, 6), hint=("WhiteBoardArrowR", "Double-click a project", 300, 260, 90, 100))
step(268, "New project", (380, 120, 420, 220), "New Project",
     ["The folder with the plus, above the tree, makes a new project, empty or from a template, in the category you "
      "choose."],
     highlight=circle(77.5, 24.5, 44, 5), hint=("WhiteBoardArrowL", "New", 200, 100, 180, 120))
step(270, "Clone Project", (380, 120, 420, 200), "Clone a Project",
     ["A project can be cloned with its activities, estimates and people, to start the next one from "
      "what worked."],
     highlight=circle(116.5, 24.5, 44, 5))
step(272, "Edit Project", (380, 200, 420, 220), "Edit a Project",
     ["The pen above the tree edits the open project: its name, status, category and responsible "
      "person. The ERP Migration, for example, is Anna Lindqvist's."],
     highlight=circle(194.5, 24.5, 44, 5), hint=("WhiteBoardArrowR", "Edit project", 196, 46, 90, 60), words=BOARD_WORDS)
step(274, "Groups", (380, 220, 420, 220), "Groups",
     ["Activities sit in groups, and groups in groups: in Sensor Platform 3.0, hardware, mechanics and "
      "firmware sit in Development, beside Requirements, Verification, Certification and Launch. A group can be folded "
      "to see the big picture."],
     highlight=rect(520, 60, -52, -10, 6), hint=("WhiteBoardArrowL", "Groups", 600, 200, 100, 80))
step(276, "Drag and Drop", (380, 220, 420, 220), "Drag and Drop",
     ["Drag an activity in the tree onto another group to move it there, or from the tree onto the "
      "plan to copy it into the open project."],
     highlight=rect(520, 60, -52, -10, 6))
step(280, "More Zephra?", (-1, -1, 440, 220), "More?",
     ["There is more to the planning board: scenarios, estimates and analyses. Shall I go on?"],
     (NEXT, TRY))

# --- 6 More on Project plans ----------------------------------------------------------------------
# The board's right-hand column: six view buttons under "View", five colour buttons under "Color",
# then the three analyses (critical path, key person, cost), 37 apart, centred 26 from the right.
BOARD_ANALYSIS_Y = {"critical path": 543, "key person": 580, "cost": 617}
step(282, "Scenario Mode", (-1, -1, 480, 260), "Scenario Mode",
     ["A scenario is a what-if copy of the plans. This button opens the scenarios in the full "
      "edition; the demo keeps it switched off. Ours is called <b>Second firmware engineer</b>: a "
      "contractor takes the NMEA 2000 protocol stack and the demo software off Sofia Berg's desk."],
     highlight=circle(266.5, 24.5, 44, 5))
step(284, "Estimate", (380, 160, 460, 300), "Estimates",
     ["Every activity has a best and a worst case instead of one number. The forecast uses the whole "
      "range, so a project with wide ranges gets a wide forecast."],
     highlight=rect(520, 60, -52, -10, 6), hint=("WhiteBoardArrowL", "Ranges", 900, 300, -60, 120),
     words=BOARD_WORDS)
step(286, "Views", (380, 160, 420, 220), "Views",
     ["The buttons under <b>View</b> on the right change what the boxes show: the edit mode, the "
      "normal view, the expected time, the uncertainty of each estimate, the time remaining or the "
      "progress."],
     highlight=rect(-50, 56, 46, 232, 6), hint=("WhiteBoardArrowL", "Views", -200, 54, -80, 90))
step(288, "Color", (380, 160, 420, 220), "Colours",
     ["The buttons under <b>Color</b> colour the boxes by group, by person or by the date they are "
      "expected done, or show the criticality and the bottlenecks the analyses find."],
     highlight=rect(-50, 306, 46, 204, 6), hint=("WhiteBoardArrowL", "Colours", -120, 54, -90, 110))
step(290, "Critical Path", (380, 160, 420, 240), "Critical Path",
     ["This button finds the critical path: the chain of activities that decides when a milestone is "
      "reached. For the beta of Sensor Platform 3.0 it runs through the firmware."],
     highlight=circle(-26, BOARD_ANALYSIS_Y["critical path"], 40, 5),
     hint=("WhiteBoardArrowL", "Critical path", 800, 240, -70, 150),
     words=BOARD_WORDS)
step(292, "Key Person Analysis", (380, 160, 440, 240), "Key Person Analysis",
     ["Who holds the portfolio up? The key person analysis answers: Sofia Berg. The trade fair, the "
      "maintenance release and the autopilot module wait for her too."],
     (NEXT, TRY), highlight=circle(-26, BOARD_ANALYSIS_Y["key person"], 40, 5),
     hint=("WhiteBoardArrowL", "Sofia", 760, 300, -60, 120),
     words=BOARD_WORDS)
step(294, "Cost Uncertainty", (380, 160, 420, 220), "Cost Uncertainty",
     ["The cost analysis turns the ranges and the hour costs into the spread of what the project will "
      "cost."],
     highlight=circle(-26, BOARD_ANALYSIS_Y["cost"], 40, 5))
step(296, "Next Step", (220, 240, 440, 220), "Next Step",
     ["Now to the people: open the <b>resource view</b> to see who works on what, and when."],
     highlight=page_button("resources"), hint=page_hint("resources", "Click here"),
     words=BOARD_WORDS)

# --- 7 Lumio timeline view ------------------------------------------------------------------------
# The resource view: the selector bar (Type, Color, Information, Analysis; 29 point buttons 33
# apart, centred 81 from the top), the rows on the left up to x 507, the timeline right of them
# with its week header from y 98 to 147.
LUMIO_BUTTON_Y = 81
LUMIO_TYPE_X = {"priority points": 85, "persons": 118, "projects": 151}
LUMIO_INFO_X = {"box plot": 380, "hide done": 413, "availability": 446, "curve": 479}
LUMIO_TIMELINE = rect(505, 147, -10, -6, 6)
# The resource view's words: the page's title, the selector bar's labels and buttons, the rows'
# buttons, search field and names on the left, the timeline's months and weeks.
LUMIO_WORDS = [(600, 0, 760, 46), (63, 50, 720, 100), (63, 100, 507, 700), (505, 98, 1300, 147)]
# The scheduler's warning sign in the top bar of the pages.
WARNING_BUTTON_CENTRE = (1240, 24)
step(300, "Lumio", (-1, -1, 460, 250), "Resource View",
     ["The resource view shows the whole portfolio on one timeline: every person, every project.",
      "Shall I walk you through it?"],
     (YES, LATER, AWAY), picture="resources")
step(302, "Timeline", (200, 360, 440, 220), "The Timeline",
     ["Time runs from left to right, week by week, from today. Each row is a priority point with the "
      "activities leading to it, a person or a project, as the view type says."],
     highlight=rect(505, 98, -10, 50, 6), hint=("WhiteBoardArrowL", "Weeks", 700, 110, 80, 60), words=LUMIO_WORDS)
step(304, "Timeline area", (200, 360, 440, 220), "Planned Work",
     ["The bars are the planned work. In the persons view Sofia Berg's row is full for months: the "
      "firmware, the field trial and its fixes."],
     highlight=LUMIO_TIMELINE, hint=("WhiteBoardArrowL", "Planned work", 800, 200, 80, 80), words=LUMIO_WORDS)
step(306, "TreeView", (420, 120, 420, 220), "The Rows",
     ["On the left, the rows. The buttons above them fold and unfold them; the field finds a row by "
      "its name."],
     highlight=rect(63, 102, 444, -6, 6), hint=("WhiteBoardArrowR", "Rows", 300, 200, 100, 80), words=LUMIO_WORDS)
step(308, "View Type", (420, 120, 420, 220), "View Type",
     ["The <b>Type</b> buttons order the rows by priority points, by persons or by projects."],
     highlight=rect(66, 54, 112, 58, 6), hint=("WhiteBoardArrowL", "View type", 300, 85, 100, 60))
step(310, "Continue?", (-1, -1, 420, 220), "Continue?",
     ["Next I can explain the symbols on the timeline: priority points, box plots and the forecast "
      "curves."],
     (NEXT, TRY))

# --- 8 Timeline symbols ---------------------------------------------------------------------------
step(320, "Timeline Activity", (-1, -1, 460, 250), "Timeline Symbols",
     ["Let us look closer at what the timeline draws."],
     highlight=LUMIO_TIMELINE)
step(322, "Milestones", (200, 380, 440, 200), "Priority Points",
     ["A star marks a priority point: a milestone the scheduler plans towards, with the activities that "
      "lead to it below. Its row shows when it is forecast, and its deadline as a diamond."],
     highlight=rect(63, 153, -10, 34, 6), hint=("WhiteBoardArrowL", "Forecast", 700, 160, 90, 70), words=LUMIO_WORDS)
step(324, "Boxplots for activities", (200, 380, 440, 220), "Box Plots",
     ["The box around a forecast date shows its spread: half of the simulated futures end inside the "
      "box, nearly all within the whiskers."],
     highlight=rect(505, 147, -10, -10, 6), hint=("WhiteBoardArrowL", "Spread", 657, 182, 90, 70), words=LUMIO_WORDS)
step(326, "Cumulative probability distribution", (200, 380, 460, 220), "Probability Curve",
     ["The curve button under <b>Information</b> draws for each priority point the chance to be done by "
      "each date. Read where it crosses 50 % and 90 %: those are the dates to promise."],
     highlight=circle(LUMIO_INFO_X["curve"], LUMIO_BUTTON_Y, 40, 5),
     hint=("WhiteBoardArrowL", "Chance to be done", 820, 260, 80, 70), words=LUMIO_WORDS)
step(328, "Random simulations", (200, 380, 440, 220), "Simulations",
     ["Every forecast comes from many simulated runs of the whole portfolio, each with other "
      "durations drawn from the ranges."],
     (NEXT, TRY), highlight=LUMIO_TIMELINE)
step(330, "Plots for persons", (200, 380, 440, 220), "Plots for Persons",
     ["Ordered by persons, each person's row sums the hours planned for them and shows their work week "
      "by week, their activities below it. The firmware engineer to be hired has a row too."],
     highlight=circle(LUMIO_TYPE_X["persons"], LUMIO_BUTTON_Y, 40, 5),
     hint=("WhiteBoardArrowR", "Persons", 700, 180, 100, 70), words=LUMIO_WORDS)
step(332, "Plots for Projects", (200, 380, 440, 220), "Plots for Projects",
     ["Ordered by projects (the third <b>Type</b> button), each row shows a project's work left and its "
      "milestones. The warning sign up on the right tells why the portal's go live is at risk: its "
      "consultant, Peter Ek, leaves before the DNS switch."],
     highlight=rect(505, 147, -10, -10, 6),
     hint=("WhiteBoardArrowL", "Warning", WARNING_BUTTON_CENTRE[0] - 12, WARNING_BUTTON_CENTRE[1] + 12, -90, 70), words=LUMIO_WORDS)
step(334, "Next Step", (220, 300, 440, 220), "Next Step",
     ["Who comes first when people are short? Open the <b>priority list</b>."],
     highlight=page_button("priority"), hint=page_hint("priority", "Click here"))

# --- 9 Milestone Priority List --------------------------------------------------------------------
# The priority list's words: the page's title, its tabs, the list's headings and rows with the
# reached milestones under them, and the timeline's months, weeks and box plots down to the last
# row.
PRIO_WORDS = [(200, 0, 560, 46), (660, 14, 1100, 50), (62, 50, 660, 545), (662, 50, 1300, 475)]
# The priority list: the list of priority points left of x 660, the timeline (or the availability)
# right of it, under the tabs.
step(400, "Priority List", (-1, -1, 460, 250), "Milestone Priority List",
     ["The priority list decides who gets the people first. Shall I explain it?"],
     (YES, LATER, AWAY), picture="priority")
step(402, "The PrioPoint list", (420, 100, 440, 240), "Priority Points",
     ["Each row is a priority point, the first one served first: the design review of Sensor Platform "
      "3.0 leads, its beta release is fifth, the trade fair ninth. Drag a row up or down and the "
      "scheduler plans again."],
     highlight=rect(62, 56, 598, -6, 6), hint=("WhiteBoardArrowR", "Drag to reorder", 340, 200, 100, 100), words=PRIO_WORDS)
step(404, "Timeline Area", (200, 380, 440, 220), "Forecasts",
     ["Right of each row its forecast: the box plot of its date beside the diamond of its deadline. "
      "The beta and the trade fair both lie behind theirs. Move the trade fair above the beta and "
      "watch both move."],
     highlight=rect(662, 50, -6, 425, 6), hint=("WhiteBoardArrowR", "Finish dates", 700, 160, 100, 70), words=PRIO_WORDS)
step(406, "Try and Continue", (-1, -1, 420, 220), "Try it!",
     ["Reorder the list and see who wins. The availability tab shows who is free and when."],
     (NEXT, TRY))

# --- 10 The Availability Tab ----------------------------------------------------------------------
step(410, "The Availability Tab", (420, 120, 460, 260), "Availability",
     ["The availability tab shows how likely each person is busy with planned work, day by day: the "
      "deeper the green, the busier. Sofia Berg (SB) is busy for months; the firmware engineer to be "
      "hired (FW) has room to spare."],
     highlight=rect(662, 50, -6, -6, 6))
step(412, "Next", (-1, -1, 420, 220), "Next",
     ["That is the priority list. The work schedule comes next: open it from the bar on the left."],
     (NEXT, TRY))

# --- 11 Work Schedule -----------------------------------------------------------------------------
# The work schedule: the entries of the chosen person on the left, the people (with "General" on
# top) and their year on the right; the import and add buttons top left.
SCHEDULE_YEAR = rect(666, 48, -6, 540, 6)
# The work schedule's words: the page's title, the entries' heading, the people with "General" and
# their year.
SCHEDULE_WORDS = [(600, 0, 760, 46), (200, 70, 480, 95), (666, 48, 1300, 590)]
step(500, "Work Schedule", (-1, -1, 460, 250), "Work Schedule",
     ["The work schedule tells the scheduler who works when. Shall I show you?"],
     (YES, LATER, AWAY))
step(502, "Timeline", (200, 380, 440, 200), "The Year",
     ["Each row is a person, the year runs to the right, week by week. Weekends and public holidays "
      "are shaded."],
     highlight=SCHEDULE_YEAR, hint=("WhiteBoardArrowR", "The year", 700, 100, 100, 70))
step(504, "Work Schedule Entries", (200, 380, 440, 220), "Entries",
     ["The bars are the entries: vacations, courses, parental leave, reserved time. Sofia Berg's "
      "vacation falls in the week of the trade fair. Click a person to list their entries on the left; "
      "Maria Karlsson works 80 %."],
     highlight=SCHEDULE_YEAR, hint=("WhiteBoardArrowR", "Entries", 760, 200, 100, 70))
step(506, "Add New Entry", (420, 120, 420, 220), "New Entry",
     ["The plus button adds an entry for the person listed on the left: vacation, course, part time, "
      "reserved time."],
     highlight=circle(124, 25, 40, 5), hint=("WhiteBoardArrowR", "New entry", 300, 150, 100, 80), words=SCHEDULE_WORDS)
step(508, "The General Ruleset", (420, 120, 440, 240), "General Rules",
     ["<b>General</b>, above the people, holds the rules for everybody: the public holidays of three "
      "years, Christmas Eve off, New Year's Eve a short day."],
     (NEXT, TRY), highlight=rect(668, 94, 96, 32, 6), hint=("WhiteBoardArrowL", "Rules", 300, 220, 100, 80), words=SCHEDULE_WORDS)
step(510, "Import Holiday Calendar", (420, 120, 440, 220), "Holiday Calendars",
     ["This button imports the public holidays of a country into the general rules, so nobody types "
      "them in. It takes the right to manage work schedules, which the Demo User does not have."],
     highlight=circle(85, 25, 40, 5), hint=("WhiteBoardArrowL", "Import", 300, 90, 100, 80))
step(512, "Next Step", (220, 100, 440, 220), "Next Step",
     ["Now your own time: open the <b>time</b> page to report it."],
     highlight=page_button("time"), hint=page_hint("time", "Click here"))

# --- 12 Report Time -------------------------------------------------------------------------------
# The time page: the project tree on the left, the week's days and its date range from y 108 to
# 186, the rows of the activities below them (their box down to y 492), the day sums at y 507 and the list of the week's
# entries under them.
TIME_MAX = 1560
TIME_WEEK = rect(316, 108, -6, 78, 6)
TIME_ROWS = rect(316, 186, -6, 166, 6)
TIME_TREE = rect(63, 68, 250, -6, 6)
# The time page's words: its title and tabs, the tree's categories, the weeks before, the week's
# header and dates, the activities' rows with their names and fields, the day sums and the entry
# list's heading.
TIME_WORDS = [(63, 0, 300, 46), (328, 14, 732, 50), (63, 70, 300, 226), (316, 108, 1300, 186), (316, 186, 1240, 322),
              (660, 495, 1170, 518), (316, 528, 1190, 545), (1250, 50, 1300, 80)]
step(600, "Report Time", (-1, -1, 460, 250), "Report Time",
     ["Reporting time tells the forecast what is done. Shall I show you how?"],
     (YES, LATER, AWAY), maxx=TIME_MAX)
step(602, "Week Overview", (420, 160, 440, 200), "The Week",
     ["The week you report on, a column a day. The arrows and the dates on the right choose the week; "
      "the hours of the weeks before stand on the left."],
     highlight=TIME_WEEK, hint=("WhiteBoardArrowL", "Week", 600, 140, -80, 80), maxx=TIME_MAX, words=TIME_WORDS)
step(604, "Work Entry List", (420, 160, 440, 220), "Work Entries",
     ["Below the sums, every entry of the week one by one: day, activity, hours, comment and type of "
      "work."],
     highlight=rect(316, 525, -6, -6, 6), hint=("WhiteBoardArrowL", "Entries", 800, 260, -80, 80), maxx=TIME_MAX)
step(606, "Project Tree View", (420, 160, 440, 220), "Your Activities",
     ["On the left every activity you can report on, by category and project. Your favourites have rows of their "
      "own: the portal's API and wireframes, the management review, the sensor driver rewrite."],
     highlight=TIME_TREE, hint=("WhiteBoardArrowL", "Activities", 300, 260, 100, 80),
     maxx=TIME_MAX)
step(608, "Activity Information Area", (420, 160, 440, 220), "Activity Details",
     ["Choose an activity and here stand its name, its project and a bar of the work done with the "
      "range of what is left. The pencil edits it, the arrow opens it on the planning board."],
     highlight=rect(316, 50, -6, 60, 6), hint=("WhiteBoardArrowL", "Details", 700, 230, -80, 80),
     maxx=TIME_MAX)
step(610, "Reporting Time A", (420, 160, 440, 220), "Reporting, Part 1",
     ["To report, find the activity's row, or add one with <b>Select an activity</b> or by dragging it "
      "from the tree, then the column of the day."],
     highlight=TIME_ROWS, hint=("WhiteBoardArrowL", "Row, then day", 700, 140, -90, 80), maxx=TIME_MAX, words=TIME_WORDS)
step(612, "Reporting Time B", (420, 160, 440, 220), "Reporting, Part 2",
     ["Type the hours, or the time you worked such as 9:00-11:30, and a comment with the speech bubble "
      "if you like."],
     highlight=TIME_ROWS, hint=("WhiteBoardArrowL", "Hours", 700, 230, -90, 80), maxx=TIME_MAX)
step(614, "Reporting Time C", (420, 160, 440, 220), "Reporting, Part 3",
     ["Press Enter: the entry joins the list and the sums, and the activity's work done grows."],
     highlight=rect(316, 495, -6, -6, 6), hint=("WhiteBoardArrowL", "Done", 800, 300, -90, 80), maxx=TIME_MAX)
step(616, "Report Unknown Activity", (420, 160, 440, 220), "Unplanned Work",
     ["Work that is in no row still counts: <b>Select an activity</b> finds any activity of any project "
      "as you type its name."],
     highlight=rect(320, 186, 360, 26, 6), maxx=TIME_MAX)
step(618, "Report Unknown Activity B", (420, 160, 440, 220), "Unplanned Work, Continued",
     ["Or open the project in the tree and drag the activity onto the week: it gets a row for this "
      "week."],
     highlight=TIME_TREE, maxx=TIME_MAX)
step(620, "Time Report Entries", (420, 160, 440, 220), "Your Entries",
     ["All your entries of the week, with their sums per day and per activity."],
     (NEXT, TRY), highlight=rect(380, 150, -10, -10, 6),
     hint=("WhiteBoardArrowL", "Sums", 900, 300, -90, 80), maxx=TIME_MAX)

# --- 13 Time Report Details -----------------------------------------------------------------------
step(622, "Entering Time", (420, 160, 440, 220), "Entering Time",
     ["A few more details of time reporting, for those who report every day."],
     highlight=rect(318, 144, -8, 176, 6), maxx=TIME_MAX)
step(624, "The Timer", (420, 160, 440, 220), "The Stopwatch",
     ["Start the stopwatch when you begin, stop it when you are done: it fills the hours in for you. "
      "The time button on the left shows a seconds hand while it runs."],
     highlight=rect(674, 186, 26, 132, 4), hint=("WhiteBoardArrowL", "Stopwatch", 800, 200, -90, 80),
     maxx=TIME_MAX, words=TIME_WORDS)
step(625, "Mark as Billable", (420, 160, 440, 220), "Billable",
     ["Mark an entry in the list of the day's entries as billable when a customer pays for it."],
     highlight=rect(318, 526, -8, -6, 6), hint=("WhiteBoardArrowL", "Billable", 900, 220, -90, 80), maxx=TIME_MAX)
step(626, "Work Type", (420, 160, 440, 220), "Work Type",
     ["Each entry has a work type: development, firmware, testing, support. The reports sum by them."],
     highlight=rect(380, 150, -10, 160, 6), hint=("WhiteBoardArrowL", "Work type", 1000, 240, -90, 80),
     maxx=TIME_MAX)
step(628, "Delete and Copy", (420, 160, 440, 220), "Delete and Copy",
     ["Delete an entry with its cross; copy last week's entries when this week looks the same."],
     highlight=rect(380, 150, -10, -10, 6), hint=("WhiteBoardArrowL", "Copy", 1000, 320, -90, 80), maxx=TIME_MAX)
step(630, "Commiting Reports", (420, 160, 440, 220), "Committing",
     ["Commit the week when it is complete; committed hours are fixed for the reports."],
     highlight=rect(66, 50, -10, 90, 6), hint=("WhiteBoardArrowL", "Commit", 1000, 140, -90, 80), maxx=TIME_MAX)
step(634, "Active Day", (420, 160, 440, 220), "The Active Day",
     ["The active day is framed in the week's header; the entries below belong to it."],
     highlight=rect(700, 144, 428, 44, 6), hint=("WhiteBoardArrowL", "Active day", 700, 140, -90, 80),
     maxx=TIME_MAX)
step(635, "Changing week", (420, 160, 440, 220), "Other Weeks",
     ["The arrows beside the week's dates move to the week before or after."],
     highlight=rect(928, 112, 344, 30, 6), hint=("WhiteBoardArrowL", "Weeks", 500, 140, -90, 80), maxx=TIME_MAX)
step(636, "Mark as Favourite", (420, 160, 440, 220), "Favourites",
     ["The stars at the left of the week's rows mark your favourite activities, the ones you report on "
      "most."],
     highlight=rect(316, 212, 26, 106, 4), hint=("WhiteBoardArrowR", "Favourites", 300, 240, 100, 80),
     maxx=TIME_MAX, words=TIME_WORDS)
step(638, "Next Step", (220, 300, 440, 220), "Next Step",
     ["Back <b>home</b>: your desk collects all of this."],
     highlight=page_button("home"), hint=page_hint("home", "Click here"), maxx=TIME_MAX,
     words=TIME_WORDS)

# --- 19 Update Activity Status --------------------------------------------------------------------
# The status tab's words: title and tabs, the list's heading and its one card, the chosen activity's
# details down to the update button, the history's heading and the sums at the bottom.
STATUS_WORDS = [(63, 0, 300, 46), (328, 14, 732, 50), (63, 50, 460, 80), (70, 88, 350, 268), (465, 50, 1300, 275),
                (465, 318, 1300, 342), (510, 680, 1000, 700)]
step(650, "Update Activity Status", (-1, -1, 460, 250), "Update Activity Status",
     ["Here you tell how your activities are going. Shall I explain?"],
     (YES, LATER, AWAY))
step(652, "Your Activities", (420, 160, 440, 220), "Your Activities",
     ["The list holds the running activities you are responsible for: here the management review of the "
      "ISO 27001 certification."],
     highlight=rect(64, 50, 396, -6, 6), hint=("WhiteBoardArrowR", "Your activities", 300, 200, 100, 80),
     words=STATUS_WORDS)
step(654, "Activity Details", (420, 160, 440, 220), "Details",
     ["Select one to see its estimate, work done and forecast."],
     highlight=rect(466, 50, -8, 262, 6), hint=("WhiteBoardArrowL", "Details", 800, 200, -90, 80))
step(656, "Activity History", (420, 160, 440, 220), "History",
     ["Below, the work reported on it and its status updates so far."],
     highlight=rect(466, 316, -8, -14, 6), hint=("WhiteBoardArrowL", "History", 800, 360, -90, 80))
step(658, "The Update Dialog", (420, 160, 440, 220), "The Update",
     ["Give the hours left, at least and less than, and press <b>Update</b>. The forecast takes them at "
      "once."],
     highlight=rect(466, 186, -8, 90, 6))
step(660, "Activity Status", (420, 160, 440, 220), "Status",
     ["Its status shows at the top right; <b>Edit</b> sets it done when it is done, and the plan moves on "
      "without it."],
     (NEXT, TRY), highlight=rect(1070, 50, -8, 56, 6))

# --- 14 Home --------------------------------------------------------------------------------------
step(700, "Home", (-1, -1, 460, 250), "Home",
     ["This is your desk. Shall I show you around?"],
     (YES, LATER, AWAY))
step(702, "Calendar Overview", (380, 100, 440, 220), "Your Calendar",
     ["On the right your calendar, day by day: holidays such as Christmas Eve by name, and the "
      "activities you are planned on. The Demo User's next days are still free."],
     highlight=rect(-304, 120, 300, -6, 6), hint=("WhiteBoardArrowL", "Calendar", -330, 200, -140, -60), words=HOME_WORDS)
step(704, "Calendar Team Overview", (380, 100, 440, 220), "The Team",
     ["The icon right of the person list shows everybody on one day: who of the team is away, and "
      "who is busy with what."],
     highlight=rect(-48, 80, 44, 44, 6), hint=("WhiteBoardArrowL", "Everybody", -330, 75, -140, 60), words=HOME_WORDS,
     about=[HOME_PERSON_LIST])
step(706, "Reported Time Overview", (-560, 100, 440, 220), "Reported Time",
     ["The hours you reported in each of the last five weeks, and how many entries are not committed "
      "yet. The Demo User has reported none so far."],
     highlight=rect(63, 80, 646, 46, 6), hint=("WhiteBoardArrowR", "Reported", 300, 300, 100, 80), words=HOME_WORDS)
step(708, "Attention", (-560, 100, 440, 220), "Attention",
     ["What needs you: the milestones of your projects and how likely they are met in time, here "
      "<b>Portal live</b> of the Customer Portal Relaunch, which the forecast gives no chance of its "
      "deadline."],
     (NEXT, TRY), highlight=rect(63, 131, 321, -3, 6), hint=("WhiteBoardArrowL", "Attention", 600, 300, 100, 80))
step(710, "Latest Updates", (-560, 100, 440, 220), "Latest Updates",
     ["The newest status updates of the projects you follow, here the Customer Portal Relaunch's: "
      "time left, work completed and a risk's level."],
     highlight=rect(388, 131, 321, -3, 6))
step(712, "Shared ToDo-Notes", (380, 100, 440, 220), "Notes",
     ["Notes for yourself or the team, with check boxes. Everybody sees the shared ones."],
     highlight=rect(713, 80, 285, -3, 6), hint=("WhiteBoardArrowR", "Notes", -330, -100, -140, -60), words=HOME_WORDS)
step(716, "Date overlay", (380, 100, 440, 220), "A Day",
     ["Click a day in the calendar to see everything planned on it."],
     highlight=rect(-304, 120, 300, -6, 6), hint=("WhiteBoardArrowL", "A day", -250, 300, -200, -100), words=HOME_WORDS)
step(718, "DateHome", (380, 100, 440, 220), "Today",
     ["The calendar starts at today. Pick a person in the list to see their days instead of yours; "
      "the heading above it names whose days you see."],
     highlight=rect(-304, 62, 300, 62, 6), hint=("WhiteBoardArrowL", "Today", -100, 75, -300, 80), words=HOME_WORDS,
     about=[HOME_TODAY])
step(720, "Next Step", (220, 380, 440, 220), "Next Step",
     ["The <b>data</b> page holds the reports. Let us go there."],
     highlight=page_button("data"), hint=page_hint("data", "Click here"), maxx=TIME_MAX,
     words=HOME_WORDS)

# --- 15 Reports -----------------------------------------------------------------------------------
DATA_MAX = 1300
# The reports tab's words: the page's title, the three tabs, the tree's filter and categories, the
# report list's heading and lines and the edit pane's heading.
DATA_WORDS = [(560, 0, 740, 46), (70, 50, 525, 84), (63, 86, 313, 280), (318, 90, 800, 290), (808, 90, 1290, 135)]
step(800, "Reports", (-1, -1, 460, 250), "Project Reports",
     ["Project reports tell how a project is going, every four weeks. Shall I show you?"],
     (YES, LATER, AWAY), maxx=DATA_MAX)
step(802, "Select Project", (420, 160, 440, 220), "Choose a Project",
     ["Choose the project in the tree: try the Customer Portal Relaunch."],
     highlight=rect(63, 102, 250, -6, 6), hint=("WhiteBoardArrowR", "Projects", 300, 250, 100, 80), maxx=DATA_MAX, words=DATA_WORDS)
step(804, "Project Report List", (420, 160, 440, 220), "Its Reports",
     ["The reports of the projects chosen in the tree, one line each with its date. The arrow at its "
      "left opens it."],
     highlight=rect(318, 92, 482, -6, 6), hint=("WhiteBoardArrowL", "Reports", 600, 250, 100, 80), maxx=DATA_MAX, words=DATA_WORDS)
step(806, "Read a report", (420, 160, 440, 220), "Reading",
     ["An opened report shows on the right: its summary, milestones and progress."],
     highlight=rect(808, 92, -8, -6, 6), hint=("WhiteBoardArrowL", "Open", 900, 250, -90, 80), maxx=DATA_MAX)
step(808, "Report Elements", (420, 160, 440, 220), "Elements",
     ["A report is made of elements: text, milestones, progress, risks."],
     highlight=rect(808, 92, -8, -6, 6), hint=("WhiteBoardArrowL", "Elements", 1000, 300, -90, 80),
     maxx=DATA_MAX)
step(810, "Edit Reports", (420, 160, 440, 220), "Writing",
     ["A new report starts from the last one; edit what changed and publish it."],
     highlight=rect(808, 92, -8, -6, 6), maxx=DATA_MAX)
step(811, "Presentation View", (420, 160, 440, 220), "Presenting",
     ["The screen button at the top right shows the reports full screen, for the steering meeting."],
     highlight=circle(-101, 25, 40, 5))
step(812, "Next", (-1, -1, 420, 220), "Next",
     ["The follow-up tab compares plan and reality."],
     (NEXT, TRY), maxx=DATA_MAX)

# --- 16 Follow Up ---------------------------------------------------------------------------------
# The follow-up tab's words: the page's title and tabs, the tree with its sums, the data area's
# tabs, the chosen projects' name and count, and the updates below their (empty) description.
FOLLOW_WORDS = [(560, 0, 740, 46), (70, 50, 525, 84), (63, 198, 361, 360), (366, 86, 700, 115), (380, 135, 700, 200),
                (380, 262, 1300, 700)]
step(820, "Follow Up", (-1, -1, 460, 250), "Follow Up",
     ["Follow up how the work went: reports, timelines and diagrams."],
     maxx=DATA_MAX)
step(822, "Data Selection", (420, 160, 440, 220), "Selection",
     ["Choose what to follow: projects, people, a time range."],
     highlight=rect(63, 88, 350, 108, 6), hint=("WhiteBoardArrowR", "Select", 300, 160, 100, 80), maxx=DATA_MAX,
     words=FOLLOW_WORDS)
step(824, "Data Selection Tree", (420, 160, 440, 220), "The Tree",
     ["Tick the projects and groups in the tree."],
     highlight=rect(63, 198, 350, -6, 6), hint=("WhiteBoardArrowL", "Tick", 300, 350, 100, 80), maxx=DATA_MAX)
step(826, "DoneByFrom", (420, 160, 440, 220), "By Whom and When",
     ["<b>Show work from</b> sets the first day, <b>by Developer</b> the people whose work counts."],
     highlight=rect(63, 100, 350, 44, 6), hint=("WhiteBoardArrowL", "Who and when", 300, 180, 100, 80),
     maxx=DATA_MAX)
step(828, "The Data Area", (420, 160, 440, 220), "The Data",
     ["The area on the right shows the chosen work in three tabs."],
     highlight=rect(366, 86, -6, 300, 6), hint=("WhiteBoardArrowL", "Data", 800, 300, -90, 80), maxx=DATA_MAX)
step(830, "Reports and Updates", (420, 160, 440, 220), "Reports and Updates",
     ["The first tab, <b>Reports and Updates</b>: every report and status update of the selection, by "
      "date."],
     highlight=rect(380, 100, -3, -10, 6), hint=("WhiteBoardArrowL", "Updates", 900, 300, -90, 80), maxx=DATA_MAX)
step(832, "Timeline", (420, 160, 440, 220), "Timeline",
     ["The <b>Timeline</b> tab: how the forecast of each milestone moved over time."],
     highlight=rect(380, 100, -3, -10, 6), hint=("WhiteBoardArrowL", "Timeline", 1000, 300, -90, 80), maxx=DATA_MAX)
step(834, "Diagrams", (420, 160, 440, 220), "Diagrams",
     ["The <b>Diagrams</b> tab: hours by week, work type and person, as charts."],
     highlight=rect(380, 100, -3, -10, 6), hint=("WhiteBoardArrowL", "Charts", 1100, 300, -90, 80), maxx=DATA_MAX)
step(836, "Next", (-1, -1, 420, 220), "Next",
     ["Last, the explore tab: all the data in one grid."],
     (NEXT, TRY), maxx=DATA_MAX)

# --- 17 Explore Data ------------------------------------------------------------------------------
# The explore tab's words: the page's title and tabs, the selection filter, the lists of rows and
# columns, and the time-or-cost and chart buttons with their labels above the grid.
EXPLORE_WORDS = [(560, 0, 740, 46), (70, 50, 525, 84), (63, 88, 563, 160), (63, 165, 563, 700), (570, 86, 1300, 130)]
step(850, "Explore", (-1, -1, 460, 250), "Explore Data",
     ["The explore tab puts all reported and planned hours into one grid."])
step(852, "Global Selection Filter", (420, 160, 440, 220), "The Filter",
     ["The filter sets the period everything below counts, and under <b>Show filter details</b> the "
      "projects and people."],
     highlight=rect(63, 86, 500, 78, 6), hint=("WhiteBoardArrowL", "Filter", 600, 110, -90, 80))
step(854, "Rows and Columns", (420, 160, 440, 220), "Rows and Columns",
     ["Choose what the rows are, and what the columns: projects by month, people by work type."],
     highlight=rect(63, 165, 497, 423, 6), hint=("WhiteBoardArrowL", "Rows", 300, 190, 100, 80))
step(856, "Additional rows", (420, 160, 440, 220), "More Rows",
     ["<b>Additional rows</b> and <b>Additional columns</b> below the lists add more lines to the grid."],
     highlight=rect(63, 590, 497, -3, 6), hint=("WhiteBoardArrowL", "Extra rows", 300, 330, 100, 80))
step(858, "The Grid Area", (420, 160, 440, 220), "The Grid",
     ["The grid itself: double-click a cell to see the time reports behind its sum."],
     highlight=rect(566, 136, -8, -6, 6), hint=("WhiteBoardArrowL", "Double-click", 800, 300, -90, 80), words=EXPLORE_WORDS)
step(860, "Copy to Clipboard", (420, 160, 440, 220), "Copy",
     ["Copy the grid for a spreadsheet with Ctrl+C."],
     highlight=rect(566, 136, -8, -6, 6))
step(862, "Show as Cost", (420, 160, 440, 220), "Cost",
     ["Switch <b>Time or Cost</b> to Cost to see money instead of hours, from the hour costs of the "
      "settings."],
     highlight=rect(574, 88, 128, 44, 6), hint=("WhiteBoardArrowL", "Cost", 900, 110, -90, 80))
step(864, "Plots", (420, 160, 440, 220), "Plots",
     ["The buttons under <b>Show Matrix as</b> and <b>Show selected Row as</b> draw the grid, or one row "
      "or column of it, as a chart."],
     highlight=rect(380, 110, -10, -10, 6), hint=("WhiteBoardArrowL", "Plot", 1000, 300, -90, 80))
step(866, "Conclusion", (-1, -1, 440, 240), "That's All!",
     ["You have seen the whole of The Quillon. The table of contents (the three bars above each "
      "dialog) leads back to any chapter."],
     (NEXT, TRY))

# --- 18 Settings ----------------------------------------------------------------------------------
step(900, "Settings", (420, 120, 480, 320), "Settings",
     ["Here the organisation is set up: users, categories, work types, hour costs. The tour's own "
      "switch is the one lit here: untick it to send me away, <b>Reset History</b> to start the tour "
      "anew.",
      "The question mark at the bottom of the bar helps on this page too."],
     (("exit", "OK, thanks!"),),
     highlight=rect(126, 294, 538, 60, 6), hint=("WhiteBoardArrowL", "Settings", 600, 200, -90, 80))


# Fewer pictures where the words say enough: on these steps the hint's arrow would only repeat the
# highlight, and on the last group neither is needed (the dialog alone explains the page).
_WITHOUT_HINT = {268, 286, 288, 308, 510, 604, 606, 608, 612, 614, 620, 625, 626, 628, 630, 634, 654, 656, 708, 806,
                 808, 824, 826, 828, 830, 832, 834, 852, 854, 856, 862, 864, 900}
_WITHOUT_HIGHLIGHT = {620, 626, 628, 630, 808, 830, 832, 834, 864,
                      # the arrow alone points the way
                      272, 324, 332}

for _s in STEPS:
    if _s["id"] in _WITHOUT_HINT:
        _s["hint"] = None
    if _s["id"] in _WITHOUT_HIGHLIGHT:
        _s["highlight"] = None

# The main interactions run on the work schedule, the planning board, the resource view and the
# priority list, whichever is open. Their buttons sit in the top right corner, and below them the
# four pages leave no place that is free of words on all of them (the priority list's month header,
# the resource view's weeks, the work schedule's year, the board's column of buttons): the dialog's
# title names the lit button instead of a caption.
for _s in STEPS:
    if _s["id"] in (252, 254):
        _s["hint_shown"] = False
