"""Writes the forest's level files: kinds.json, world.json and the tile patterns.

    python3 assets/levels/forest/make_levels.py

The patterns are laid out here in metres along the ground (x from the pattern's
left edge, y above the ground's top) and written as the data files the game
loads (format: src/world/levels/pattern_format.h). Keeping the geometry in one
place keeps every join the same: each pattern starts with 4 m of flat ground
(and 3 m more reaching back under the end of the pattern before it) and ends
with at least 4 m of flat ground past its end marker's x - 4, at one height.
After a change, run the pattern checker: tools/pattern_checker."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from level_script import dumps, r  # noqa: E402  (shared by every world's script)

ROOT_Y = 5.281113          # the tile stream places every pattern at this height
GROUND_TOP = -3.0          # world height of the ground's top (src/world/levels/runner_body.h)
T = round(GROUND_TOP - ROOT_Y, 6)  # the ground's top in a pattern's own coordinates
RUN_IN = 3.0               # ground reaching back under the previous pattern
# What the runner walks onto from a flat surface stands this much lower than
# that surface (the run-in under the pattern before, a slab or a mushroom set
# into the ground): the runner's foot box steps down on it. At one height, the
# box would catch on the new piece's edge and the runner be pushed back.
STEP_DOWN = 0.02
START_X_TILE = 12.0        # where patterns are placed: just off the right edge of the widest screen (11.85 m at 64:27)
SOIL_W, SOIL_H = 4.0, 2.0



# ------------------------------------------------------------------ kinds
KINDS = {
    "ground": {"tag": "Ground", "comment": "a stretch of ground: its colliders and pictures come with each piece"},
    # In front of the hazards (3): a banana that falls through the ground is hidden by it,
    # a bear's paws stand in the grass. The pick-ups (4) hang above it, the runner in front.
    "soil": {"sprite": "forest/ground.svg", "sortingOrder": 5},
    "grass": {"sprite": "forest/grass_edge.svg", "sortingOrder": 6},
    "edge_left": {"sprite": "forest/ground_edge_left.svg", "sortingOrder": 6},
    "edge_right": {"sprite": "forest/ground_edge_right.svg", "sortingOrder": 6},
    "tile_end": {"tag": "tileEnd", "colliders": [{"shape": "box", "size": [4, 3], "offset": [2, 0], "trigger": True}],
                 "comment": "the end marker at the pattern's end, reaching 4 m on to the right: the end checks see it "
                            "from the moment its left edge reaches them, even after a long frame"},
    "nut": {"tag": "nut", "sprite": "pickups/nut_0.svg", "sortingOrder": 4, "animator": "Animation/nut",
            "rigidbody": {"type": "kinematic", "gravityScale": 0},
            "colliders": [{"shape": "circle", "radius": 0.28, "trigger": True}],
            "components": [{"type": "nuts"}]},
    "jewel": {"tag": "jewel", "sprite": "pickups/jewel.svg", "sortingOrder": 4, "animator": "Animation/jewel",
              "colliders": [{"shape": "circle", "radius": 0.28, "trigger": True}],
              "components": [{"type": "jewel"}]},
    "magnet": {"tag": "magnet", "sprite": "pickups/magnet.svg", "sortingOrder": 4, "animator": "Animation/magnet",
               "colliders": [{"shape": "circle", "radius": 0.35, "trigger": True}],
               "components": [{"type": "magnetScript"}]},
    "super_power": {"tag": "superPower", "sprite": "pickups/super_power.svg", "sortingOrder": 4,
                    "animator": "Animation/super_power",
                    "colliders": [{"shape": "circle", "radius": 0.4, "trigger": True}]},
    "any_bear": {"tag": "bear", "sprite": "forest/bear.svg", "sortingOrder": 3, "sound": "bear",
                 "colliders": [{"shape": "box", "size": [1.5, 0.95], "offset": [0.1, -0.2], "trigger": True}]},
    "bear": {"kind": "any_bear", "animator": "Animation/bear", "components": [{"type": "bearMovement"}],
             "comment": "comes at the runner at 6 m/s once it reaches the activation zone"},
    "bear_resting": {"kind": "any_bear", "animator": "Animation/bear_resting", "components": [{"type": "bearMovement1"}],
                     "comment": "growls at the activation zone but stays where it is"},
    "bat": {"tag": "bat", "sprite": "forest/bat.svg", "sortingOrder": 3, "sound": "bat", "animator": "Animation/bat",
            "colliders": [{"shape": "box", "size": [0.9, 0.5], "offset": [0, 0.05], "trigger": True}],
            "components": [{"type": "batMovement"}]},
    "eagle": {"tag": "eagle", "sprite": "forest/eagle.svg", "sortingOrder": 3, "sound": "eagle", "animator": "Animation/eagle",
              "colliders": [{"shape": "box", "size": [1.7, 0.55], "offset": [-0.1, 0.05], "trigger": True}],
              "components": [{"type": "eagleMOvement", "settings": {"theSpeed": 5}}]},
    "monkey": {"sprite": "forest/monkey.svg", "sortingOrder": 1, "sound": "monkey", "animator": "Animation/monkey",
               "colliders": [{"shape": "box", "size": [0.6, 0.6], "trigger": True}],
               "components": [{"type": "monkeyMovement"}],
               "comment": "chatters at the activation zone; harmless itself, its banana is not"},
    "banana": {"tag": "banana", "sprite": "forest/banana.svg", "sortingOrder": 3, "animator": "Animation/banana",
               "rigidbody": {"type": "dynamic", "mass": 1, "gravityScale": 1, "freezeX": True, "freezeY": True,
                             "freezeRotation": True},
               "colliders": [{"shape": "circle", "radius": 0.22, "trigger": True}],
               "components": [{"type": "bananaMovement"}],
               "comment": "hangs in its tree until the second activation zone, then is thrown down and to the left"},
    "land_piece": {"tag": "land", "sprite": "forest/land_piece.svg", "sortingOrder": 2,
                   "rigidbody": {"type": "kinematic", "gravityScale": 0},
                   "colliders": [{"shape": "box", "size": [2.9, 0.6], "offset": [0, 0.03]},
                                 {"shape": "box", "size": [2.8, 0.5], "offset": [0, 0.53], "trigger": True}],
                   "components": [{"type": "landMovement"}],
                   "comment": "stands at a wide gap's near side; the runner's step sets it going, and it keeps pace with the runner until it meets the far ground"},
    "ledge": {"tag": "Ground", "sprite": "forest/land_piece.svg", "sortingOrder": 2,
              "colliders": [{"shape": "box", "size": [2.9, 0.6], "offset": [0, 0.03]},
                            {"shape": "box", "size": [2.8, 0.5], "offset": [0, 0.53], "trigger": True}]},
    "falling_log": {"tag": "Ground", "sprite": "forest/falling_platform.svg", "sortingOrder": 2,
                    "colliders": [{"shape": "box", "size": [2.5, 0.55], "offset": [0, 0]},
                                  {"shape": "box", "size": [2.4, 0.5], "offset": [0, 0.47], "trigger": True}],
                    "components": [{"type": "fallingMovement"}],
                    "comment": "gives way when the runner lands on it: it sinks at 3 m/s"},
    "rising_mushroom": {"tag": "Ground", "sprite": "forest/rising_platform.svg", "sortingOrder": 2,
                        "colliders": [{"shape": "box", "size": [2.0, 0.4], "offset": [0, 0.12]},
                                      {"shape": "box", "size": [1.9, 0.5], "offset": [0, 0.52], "trigger": True}],
                        "components": [{"type": "raisingMovement"}],
                        "comment": "lifts the runner at 3 m/s once stepped on"},
    "tree_oak": {"sprite": "forest/tree_oak.svg", "sortingOrder": -5},
    "tree_pine": {"sprite": "forest/tree_pine.svg", "sortingOrder": -5},
    "bush": {"sprite": "forest/bush.svg", "sortingOrder": -4},
}

# Where each kind's own origin sits above the surface it stands on (its picture's centre).
STANDS = {"bear": 0.7, "bear_resting": 0.7, "tree_oak": 2.75, "tree_pine": 2.75, "bush": 0.55,
          "land_piece": -0.33, "ledge": -0.33, "falling_log": -0.27, "rising_mushroom": -0.32}


# ------------------------------------------------------------------ pattern pieces
class Pattern:
    def __init__(self, name, length, comment):
        self.name, self.length, self.comment = name, length, comment
        self.children = []
        self.ground_count = 0

    def ground(self, x0, x1, left_edge=True, right_edge=True, step_down=0.0, drawn_from=None):
        # `drawn_from`: where its pictures begin when not at x0. The run-in under the pattern
        # before is that pattern's to draw: drawn again, its soil would show over the old
        # one's on the widest screens (64:27 shows 11.85 m right of the centre) as it is placed.
        """Ground from x0 to x1 (metres from the pattern's left edge), top at the level's height,
        or `step_down` lower."""
        w = x1 - x0
        d0 = x0 if drawn_from is None else drawn_from
        n = max(1, round((x1 - d0) / SOIL_W))
        piece = (x1 - d0) / n
        # The pictures of a stepped-down stretch stay at the level's height: the
        # step is only for the runner's feet, and drawn it would show as a ledge of
        # 2 to 4 px where the stretch meets the ground it runs in under. The grass
        # blades hide the feet's 2 cm.
        up = step_down
        parts = []
        for k in range(n):
            cx = d0 - x0 - w / 2 + piece * (k + 0.5)
            parts.append({"kind": "soil", "name": f"soil {k}", "position": [r(cx), r(up) if up else 0], "size": [r(piece + 0.02), SOIL_H]})
            parts.append({"kind": "grass", "name": f"grass {k}", "position": [r(cx), r(0.9 + up)], "size": [r(piece + 0.02), 0.8]})
        if left_edge:
            parts.append({"kind": "edge_left", "position": [r(-w / 2 + 0.26), r(0.1 + up)], "size": [0.8, 2.4]})
        if right_edge:
            parts.append({"kind": "edge_right", "position": [r(w / 2 - 0.26), r(0.1 + up)], "size": [0.8, 2.4]})
        self.ground_count += 1
        self.children.append({
            "kind": "ground", "name": f"Ground {self.ground_count}", "position": [r(x0 + w / 2), r(T - SOIL_H / 2 - step_down)],
            "colliders": [{"shape": "box", "size": [r(w), SOIL_H]},
                          {"shape": "box", "size": [r(w), 0.6], "offset": [0, 1.2], "trigger": True}],
            "children": parts})

    def put(self, kind, x, y=0.0, name=None, **extra):
        """An object of a kind at x, y metres above the ground's top (for standing kinds: on it)."""
        obj = {"kind": kind}
        if name:
            obj["name"] = name
        obj["position"] = [r(x), r(T + y + STANDS.get(kind, 0.0))]
        obj.update(extra)
        self.children.append(obj)

    def nut_row(self, x, y, count, step=0.9):
        self.put("nut", x, y, name=f"nuts {len(self.children)}", repeat={"count": count, "step": [step, 0]})

    def nut_arc(self, x0, x1, height, count):
        """Nuts along a jump's arc from x0 to x1, `height` metres over the ground at its top."""
        for k in range(count):
            f = k / (count - 1)
            self.put("nut", x0 + (x1 - x0) * f, 0.7 + height * 4 * f * (1 - f), name=f"arc nut {len(self.children)}")

    def write(self):
        self.children.append({"kind": "tile_end", "name": "tileEnd", "position": [self.length, r(T + 1.5)]})
        doc = {"version": 1,
               "comment": self.comment,
               "pattern": {"name": self.name, "rigidbody": {"type": "kinematic", "gravityScale": 0},
                           "components": [{"type": "tileSpeed"}], "children": self.children}}
        with open(os.path.join(HERE, self.name + ".json"), "w") as f:
            f.write(dumps(doc) + "\n")
        return self.name + ".json"



# ------------------------------------------------------------------ the patterns
def intro():
    p = Pattern("tile_intro", 40, "The first pattern of a new player: nuts to run through, one small gap to jump, "
                                  "a resting bear to jump over, a jewel on the way.")
    p.ground(-RUN_IN, 14, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(16.5, 40.3, right_edge=False)
    p.nut_row(3, 0.7, 6)
    p.nut_arc(12.2, 18.8, 2.0, 6)
    p.put("bush", 8)
    p.put("tree_oak", 22)
    p.put("bear_resting", 27)
    p.nut_arc(24.5, 29.5, 2.4, 5)
    p.put("jewel", 34, 0.8)
    p.put("tree_pine", 37)
    return p.write()


def meadow():
    p = Pattern("tile_meadow", 40, "The regular first slot: two gaps over rolling meadow, then a bear that comes at the runner "
                                   "once it has landed.")
    p.ground(-RUN_IN, 9, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(11.5, 20)
    p.ground(23, 40.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_arc(7.2, 13.3, 2.2, 6)
    p.nut_arc(18.2, 24.8, 2.4, 6)
    p.put("tree_oak", 4)
    p.put("bush", 15)
    p.put("bear", 37)
    p.put("jewel", 31, 3.0)
    p.put("tree_pine", 28)
    return p.write()


def bears():
    p = Pattern("tile_bears", 44, "Bears: one charges under a super power, one waits, one charges after the gap.")
    p.ground(-RUN_IN, 24, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(27, 44.3, right_edge=False)
    p.put("super_power", 9, 3.2)
    p.put("bear", 10)
    p.put("bear_resting", 14)
    p.nut_row(17, 0.7, 4)
    p.nut_arc(22.3, 28.7, 2.4, 6)
    p.put("bear", 40)
    p.put("tree_oak", 7)
    p.put("tree_pine", 31)
    p.put("bush", 43)
    p.put("jewel", 35, 0.8)
    return p.write()


def bats():
    p = Pattern("tile_bats", 42, "Bats: a low one to jump, a high one over a gap to time the jump under; a magnet first.")
    p.ground(-RUN_IN, 16, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(19, 42.3, right_edge=False)
    p.put("magnet", 4, 0.9)
    p.put("bat", 10, 1.2)
    p.nut_row(5.5, 0.7, 4)
    p.put("bat", 21, 4.6, name="high bat")  # a single jump passes under it, a double jump does not
    p.nut_arc(14.5, 20.5, 2.0, 6)
    p.put("bat", 31, 1.3)
    p.nut_row(33, 0.7, 6)
    p.put("tree_pine", 2)
    p.put("tree_oak", 26)
    p.put("jewel", 38, 2.8)
    return p.write()


def canopy():
    p = Pattern("tile_canopy", 42, "Under the trees: a monkey throws its banana, an eagle sweeps over a gap.")
    p.ground(-RUN_IN, 20, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(23, 42.3, right_edge=False)
    p.put("tree_oak", 9)
    p.put("monkey", 8.2, 3.9)
    p.put("banana", 7.4, 4.2)
    p.nut_row(4, 0.7, 4)
    p.put("eagle", 25, 3.4)
    p.nut_arc(18.5, 24.5, 2.0, 6)
    p.put("tree_pine", 31)
    p.put("jewel", 35, 0.8)
    p.put("bear_resting", 37)
    p.nut_row(28, 0.7, 5)
    return p.write()


def ferry():
    p = Pattern("tile_ferry", 46, "A gap too wide to jump, crossed on a stone slab that keeps pace with the runner; "
                                  "then a log that gives way over a gap.")
    p.ground(-RUN_IN, 10, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    # the slab waits at the near edge, a hand's breadth off the ground so it does not stop at once
    p.put("land_piece", 11.6, -2 * STEP_DOWN)  # below the run-in it is stepped onto from
    p.ground(19, 27)
    p.put("falling_log", 30.3, 0.0)
    p.ground(33, 46.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_row(11, 1.6, 3, 0.6)
    p.nut_arc(25.5, 31, 1.8, 5)
    p.put("jewel", 30.3, 1.6)
    p.put("tree_oak", 22)
    p.put("bush", 40)
    return p.write()


def mushrooms():
    p = Pattern("tile_mushrooms", 46, "A mushroom lifts the runner to a ledge of jewels over a bear; then a log over a gap.")
    p.ground(-RUN_IN, 30, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("rising_mushroom", 8, -2 * STEP_DOWN)  # set into the run-in
    p.put("ledge", 14, 3.4)
    p.put("jewel", 13.4, 4.3)
    p.put("jewel", 14.6, 4.3)
    p.put("bear", 20)
    p.nut_row(24, 0.7, 4)
    p.put("falling_log", 32.3, 0.0)
    p.ground(35, 46.3, right_edge=False)
    p.nut_arc(28.5, 36, 2.0, 6)
    p.put("tree_pine", 4)
    p.put("tree_oak", 26)
    return p.write()


# ------------------------------------------------------------------ the world
def start_ground():
    """The ground the run begins on, moved by the tile stream at 7 m/s: from off the
    left of the screen to where the first pattern is placed."""
    p = Pattern("startGroundMain", 0, "")
    p.ground(-14 - START_X_TILE, 0.5, left_edge=False, right_edge=False)
    obj = p.children[0]
    obj["name"] = "startGroundMain"
    obj["position"] = [r(obj["position"][0] + START_X_TILE), r(GROUND_TOP - SOIL_H / 2)]
    obj["rigidbody"] = {"type": "kinematic", "gravityScale": 0}
    return obj


def zone(name, tag, x, comment, width=4.0, height=16.0, y=1.0):
    """A trigger zone whose right edge is at x: what rides in from the right
    meets it at x, and 4 m of width catch it even after a long frame."""
    return {"name": name, "tag": tag, "position": [x - width / 2 if width == 4.0 else x, y],
            "colliders": [{"shape": "box", "size": [width, height], "trigger": True}], "comment": comment}


def world(patterns, first_start):
    objects = [
        {"name": "tileEndCheck", "position": [START_X_TILE, 0],
         "colliders": [{"shape": "box", "size": [0.2, 16], "trigger": True}], "components": [{"type": "tileEndCheck"}],
         "comment": "at startXTile: a pattern's end marker reaching it asks for the next pattern right behind it"},
        {"name": "tileEndCheckDestroy", "position": [-16, 0],
         "colliders": [{"shape": "box", "size": [0.2, 16], "trigger": True}], "components": [{"type": "tileEndCheckDestroy"}],
         "comment": "off the left of the screen: the oldest pattern goes when its end passes here"},
        zone("hazardStart", "nutIntial", 7.0, "hazards come alive as they ride in from the right edge of the screen"),
        zone("throwStart", "nutInital2", 6.0, "the monkeys throw their bananas here"),
        zone("hazardEnd", "deathPointEndTile", -14.5, "hazards that leave the screen on the left are removed"),
        zone("deathZone", "deathPoint", 0.0, "below the level: a fall into a gap ends the run here", width=44, height=2,
             y=-7.5),
        zone("backDeathZone", "deathPoint", -12.0, "behind the runner, beyond the widest screen: a runner pushed back "
             "this far by a ledge it did not jump ends the run here, as if it had fallen"),
        start_ground(),
        {"name": "backgroundFar", "position": [0, 0], "sprite": "forest/bg_far.svg", "size": [24, 10], "sortingOrder": -20,
         "components": [{"type": "scrollingBackground1"}], "comment": "sky and hills; slides on even after a death"},
        {"name": "backgroundNear", "position": [0, 0], "sprite": "forest/bg_near.svg", "size": [24, 10], "sortingOrder": -19,
         "components": [{"type": "scrollingBackground"}], "comment": "the trees behind the level; stops at a death"},
    ]
    doc = {"version": 1,
           "comment": "The forest: its run scene, its music, its patterns and the fixed objects of the scene. "
                      "Written by make_levels.py.",
           "scene": "mainJungle", "music": "music_forest", "startXTile": START_X_TILE,
           "patterns": patterns, "firstStart": first_start, "startGround": "startGroundMain", "objects": objects}
    with open(os.path.join(HERE, "world.json"), "w") as f:
        f.write(dumps(doc) + "\n")


with open(os.path.join(HERE, "kinds.json"), "w") as f:
    f.write(dumps({"version": 1, "comment": "The forest's kinds of object. Written by make_levels.py.", "kinds": KINDS}) + "\n")
regular = meadow()
introduction = intro()
world([regular, bears(), bats(), canopy(), ferry(), mushrooms()], [regular, introduction])
print("forest levels written under", HERE)
