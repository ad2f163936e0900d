#!/usr/bin/env python3
"""Takes a picture of every screen a player meets, through the game's own driver (--drive), headless and
drawn offscreen, into docs/. Run by scripts/screenshots.sh; each picture is a fresh game with its own data
folder, so one screen's progress never leaks into another."""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.environ.get("GAME", os.path.join(ROOT, "build", "game"))
DOCS = os.path.join(ROOT, "docs")
SHAPES = ["Ball", "Pillar", "Slab"]  # the runner's switching order


class Game:
    def __init__(self):
        self.data = tempfile.mkdtemp(prefix="shots-")
        self.proc = subprocess.Popen(
            [GAME, "--headless", "--drive", "--data-dir", self.data, "--seed", "7", "--quiet"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        return answer

    def do(self, *commands):
        for c in commands:
            answer = self.send(c)
            if not answer.get("ok"):
                raise RuntimeError("'%s' failed: %s" % (c, answer.get("error")))

    def ok(self, command):
        return self.send(command).get("ok", False)

    def text(self, name):
        return self.send("get " + name).get("text", "")

    def position(self, name):
        answer = self.send("get " + name)
        return answer.get("position") if answer.get("ok") else None

    def shot(self, name):
        path = os.path.join(DOCS, name)
        self.do("screenshot " + path)
        print("wrote docs/" + name)

    def close(self):
        try:
            self.send("quit")
        except (BrokenPipeError, ValueError):
            pass
        self.proc.wait()


NO_ADS = ["ad-ready A false", "ad-ready B false"]


# Frames of 1/60 s the math and shape levels' opening cut scene takes until its objective dialogue is up
# (content/SchoolCutScene.h: the walk's frames, with a margin).
OPENING_FRAMES = 205


def enter(game, mode, level=1):
    game.do(*NO_ADS, "press PlayButtonClick", "press " + mode, "press Level%d" % level, "frames 8")


def enter_and_watch(game, mode, level=1):
    """Into a math or shape level, through its opening up to the objective dialogue."""
    enter(game, mode, level)
    game.do("frames %d" % OPENING_FRAMES)


def solve(a, op, b, r):
    """The label that answers a quiz question shown as four labels with one '?'."""
    symbols = ["+", "-", "x", "\u00f7"]

    def apply(x, code, y):
        if code == 3:
            return None if y == 0 else x // y
        return [x + y, x - y, x * y][code]

    if op == "?":
        for code, s in enumerate(symbols):
            if apply(int(a), code, int(b)) == int(r):
                return s
        return None
    code = symbols.index(op)
    for c in range(1, 201):
        if a == "?" and apply(c, code, int(b)) == int(r):
            return str(c)
        if b == "?" and apply(int(a), code, c) == int(r):
            return str(c)
        if r == "?" and apply(int(a), code, int(b)) == c:
            return str(c)
    return None


def answer(game):
    label = solve(game.text("questionNumber1"), game.text("questionOperator"),
                  game.text("questionNumber2"), game.text("questionResult"))
    game.do("press-label " + json.dumps(label), "frames 14")


def counted_up(game):
    """Waits until the complete screen's figures have counted up and its buttons are drawn."""
    for _ in range(900):
        if game.ok("expect NextLevelBtn fill 1"):
            game.do("frames 2")  # its press is taken from the frame after the fill ends
            return
        game.do("frames 1")


def math_start(game):
    enter(game, "MathQuizMode")
    game.do("frames 120")  # the teacher is in the classroom
    game.shot("opening.png")
    game.do("frames %d" % (OPENING_FRAMES - 120))
    game.shot("math-goal.png")
    game.do("press OkButton", "frames 2")
    game.shot("math-menu.png")
    game.do("press PlayButton", "frames 25")


def menus():
    g = Game()
    g.do(*NO_ADS, "frames 30")
    g.shot("main-menu.png")
    g.do("press ChangeNameButtonClick", "frames 10")
    g.shot("name.png")
    g.do("press CloseChangeNamePannel", "frames 10", "press ToggleSettingButton", "frames 60")
    g.shot("more.png")
    g.do("press SettingsButtonClick", "frames 20")
    g.shot("sound-settings.png")
    g.close()
    g = Game()
    g.do(*NO_ADS, "frames 5", "press ExitButtonClick", "frames 10")
    g.shot("exit.png")
    g.close()
    g = Game()
    g.do(*NO_ADS, "press PlayButtonClick", "frames 10")
    g.shot("modes.png")
    g.do("set-pref UnlockLevel_1 4", "press MathQuizMode", "frames 10")
    g.shot("level-selection.png")
    g.close()
    g = Game()
    g.do("ad-ready A true", "press PlayButtonClick", "frames 5")
    g.shot("advert.png")
    g.close()


def math():
    g = Game()
    math_start(g)
    g.shot("math-question.png")
    g.do("press OnPauseButtonPressed", "frames 5")
    g.shot("pause.png")
    g.do("press OnResumeButtonClick", "frames 2")
    while not g.ok("expect LevelCompleteScreen active true"):
        answer(g)
    counted_up(g)
    g.shot("math-complete.png")
    g.close()
    g = Game()
    enter_and_watch(g, "MathQuizMode")
    g.do("press OkButton", "frames 2", "press PlayButton", "frames 25")
    for _ in range(3):
        answer(g)
    g.do("frames 900", "frames 40")
    g.shot("math-game-over.png")
    g.close()


def shape_enter(game):
    enter_and_watch(game, "ShapeMode")
    game.do("press OkButton", "frames 110")


def shape():
    g = Game()
    shape_enter(g)
    g.shot("shape-menu.png")
    g.do("press playGame", "frames 240")
    g.shot("gameplay.png")
    g.do("frames 780")
    g.shot("shape-night.png")
    g.do("frames 2400")
    g.shot("shape-game-over.png")
    g.close()

    # Two points from left-half taps, then the first hurdle passed with the shape that fits it.
    g = Game()
    shape_enter(g)
    g.do("press playGame", "tap 200 500", "tap 200 500", "frames 150")
    best = None
    for part, fits in (("Top", "Ball"), ("Bar", "Slab"), ("WallLeft", "Pillar")):
        p = g.position("Tile/" + part)
        if p and (best is None or p[2] < best[0] - 0.01):
            best = (p[2], fits)
    shown = 2  # two taps from the ball
    while SHAPES[shown] != best[1]:
        g.do("tap 1200 360")
        shown = (shown + 1) % 3
    for _ in range(2400):  # the first hurdle is about 20 s into the run
        if g.ok("expect LevelCompleteScreen active true"):
            break
        g.do("frames 1")
    else:
        raise RuntimeError("the runner did not complete its level")
    counted_up(g)
    g.shot("shape-complete.png")
    g.close()


def story():
    g = Game()
    g.do("set-pref UnlockLevel_3 4")
    enter(g, "StoryMode", 4)
    g.do("frames 30")
    g.shot("story-objective.png")
    g.do("press ObjText", "press OkButtonClick", "frames 10")
    g.shot("story.png")
    # Straight on from the kitchen into the hot oven: the level is lost 2 s later.
    g.do("hold W 2", "wait 2.2")
    g.shot("level-failed.png")
    g.close()


def main():
    if not os.access(GAME, os.X_OK):
        sys.exit("screenshots: no game binary at %s; build it first (scripts/build.sh)" % GAME)
    os.makedirs(DOCS, exist_ok=True)
    for part in (menus, math, shape, story):
        part()


if __name__ == "__main__":
    main()
