"""Writes the beach's level files: kinds.json, world.json and the tile patterns.

    python3 assets/levels/beach/make_levels.py

Laid out like the forest's (assets/levels/forest/make_levels.py): metres along
the sand, x from the pattern's left edge, y above the sand's top, every pattern
starting with flat sand reaching 3 m back under the one before (2 cm lower) and
ending with at least 4 m of flat sand. The gaps are sea: the near background's
water shows through them. After a change, run tools/pattern_checker --world beach."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from level_script import dumps, r  # noqa: E402  (shared by every world's script)
WORLD = "beach"

ROOT_Y = 5.281113          # the tile stream places every pattern at this height
GROUND_TOP = -3.0          # world height of the ground's top (src/world/levels/runner_body.h)
T = round(GROUND_TOP - ROOT_Y, 6)
RUN_IN = 3.0
STEP_DOWN = 0.02           # see the forest's script: what is walked onto stands a little lower
START_X_TILE = 12.0        # where patterns are placed: just off the right edge of the widest screen (11.85 m at 64:27)
SOIL_W, SOIL_H = 4.0, 2.0



def art(name):
    return f"{WORLD}/{name}.svg"


# ------------------------------------------------------------------ kinds
KINDS = {
    "ground": {"tag": "Ground", "comment": "a stretch of sand: its colliders and pictures come with each piece"},
    "soil": {"sprite": art("sand"), "sortingOrder": 5},
    "surface": {"sprite": art("sand_top"), "sortingOrder": 6},
    "edge_left": {"sprite": art("sand_edge_left"), "sortingOrder": 6},
    "edge_right": {"sprite": art("sand_edge_right"), "sortingOrder": 6},
    "tile_end": {"tag": "tileEnd", "colliders": [{"shape": "box", "size": [4, 3], "offset": [2, 0], "trigger": True}],
                 "comment": "the end marker at the pattern's end, reaching 4 m on to the right"},
    "nut": {"tag": "nut", "sprite": "pickups/nut_0.svg", "sortingOrder": 4, "animator": "Animation/nut",
            "rigidbody": {"type": "kinematic", "gravityScale": 0},
            "colliders": [{"shape": "circle", "radius": 0.28, "trigger": True}],
            "components": [{"type": "nuts"}]},
    "jewel": {"tag": "jewel", "sprite": "pickups/jewel.svg", "sortingOrder": 4,
              "colliders": [{"shape": "circle", "radius": 0.28, "trigger": True}],
              "components": [{"type": "jewel"}]},
    "magnet": {"tag": "magnet", "sprite": "pickups/magnet.svg", "sortingOrder": 4,
               "colliders": [{"shape": "circle", "radius": 0.35, "trigger": True}],
               "components": [{"type": "magnetScript"}]},
    "super_power": {"tag": "superPower", "sprite": "pickups/super_power.svg", "sortingOrder": 4,
                    "colliders": [{"shape": "circle", "radius": 0.4, "trigger": True}]},
    # The crab is the beach's one hazard that hurts: it sits in the sand and
    # snaps its claws when it comes into view ("rock" at order 3 is deadly).
    "crab": {"tag": "rock", "sprite": art("crab_0"), "sortingOrder": 3, "sound": "crab",
             "animator": "Animation/beach_crab",
             "colliders": [{"shape": "box", "size": [1.0, 0.55], "offset": [0, -0.05], "trigger": True}],
             "components": [{"type": "rockMovement"}],
             "comment": "snaps at the activation zone and keeps its place: jump it"},
    "seagull": {"sprite": art("seagull_0"), "sortingOrder": 1, "sound": "eagle",
                "animator": "Animation/beach_seagull",
                "components": [{"type": "seagullMovement"}],
                "comment": "cries and glides left at 6 high over the sand; harmless, it never comes down"},
    "dolphin": {"sprite": art("dolphin_0"), "sortingOrder": 1, "animator": "Animation/beach_dolphin",
                "rigidbody": {"type": "dynamic", "mass": 1, "gravityScale": 0, "freezeRotation": True},
                "colliders": [{"shape": "capsule", "size": [1.6, 0.6], "direction": "horizontal", "trigger": True}],
                "components": [{"type": "dolphinMovement"}],
                "comment": "leaps across the sea behind a gap at the second zone; harmless"},
    "boat": {"tag": "boat", "sprite": art("boat"), "sortingOrder": 2, "sound": "boat",
             "rigidbody": {"type": "kinematic", "gravityScale": 0},
             "colliders": [{"shape": "box", "size": [2.9, 0.6], "offset": [0, 0.03]},
                           {"shape": "box", "size": [2.8, 0.5], "offset": [0, 0.53], "trigger": True}],
             "components": [{"type": "boatMovement"}],
             "comment": "waits at the near shore of a strait; the runner's step sets it going, it keeps pace with the "
                        "runner and stops for good at the far sand"},
    "raft": {"tag": "boat", "sprite": art("raft"), "sortingOrder": 2, "sound": "splash",
             "rigidbody": {"type": "kinematic", "gravityScale": 0},
             "colliders": [{"shape": "box", "size": [2.5, 0.55], "offset": [0, 0]},
                           {"shape": "box", "size": [2.4, 0.5], "offset": [0, 0.47], "trigger": True}],
             "components": [{"type": "fallingboatMovement"}],
             "comment": "a leaky raft: it carries the runner like a boat but sinks while stood on, and bobs back up "
                        "to where it floated while the runner is in the air"},
    "palm": {"sprite": art("palm"), "sortingOrder": -5},
    "parasol": {"sprite": art("parasol"), "sortingOrder": -4},
    "sandcastle": {"sprite": art("sandcastle"), "sortingOrder": -4},
}

STANDS = {"crab": 0.3, "palm": 2.75, "parasol": 1.15, "sandcastle": 0.55, "boat": -0.33, "raft": -0.27}


class Pattern:
    def __init__(self, name, length, comment):
        self.name, self.length, self.comment = name, length, comment
        self.children = []
        self.ground_count = 0

    def ground(self, x0, x1, left_edge=True, right_edge=True, step_down=0.0, drawn_from=None):
        # `drawn_from`: where its pictures begin when not at x0. The run-in under the pattern
        # before is that pattern's to draw: drawn again, its soil would show over the old
        # one's on the widest screens (64:27 shows 11.85 m right of the centre) as it is placed.
        w = x1 - x0
        d0 = x0 if drawn_from is None else drawn_from
        n = max(1, round((x1 - d0) / SOIL_W))
        piece = (x1 - d0) / n
        # The pictures of a stepped-down stretch stay at the level's height, as the
        # forest's do: the step is only for the runner's feet, and drawn it would
        # show as a ledge of 2 to 4 px where the stretch meets the ground it runs in
        # under.
        up = step_down
        parts = []
        for k in range(n):
            cx = d0 - x0 - w / 2 + piece * (k + 0.5)
            parts.append({"kind": "soil", "name": f"sand {k}", "position": [r(cx), r(up) if up else 0], "size": [r(piece + 0.02), SOIL_H]})
            parts.append({"kind": "surface", "name": f"top {k}", "position": [r(cx), r(0.9 + up)], "size": [r(piece + 0.02), 0.8]})
        if left_edge:
            parts.append({"kind": "edge_left", "position": [r(-w / 2 + 0.26), r(0.1 + up)], "size": [0.8, 2.4]})
        if right_edge:
            parts.append({"kind": "edge_right", "position": [r(w / 2 - 0.26), r(0.1 + up)], "size": [0.8, 2.4]})
        self.ground_count += 1
        self.children.append({
            "kind": "ground", "name": f"Ground {self.ground_count}",
            "position": [r(x0 + w / 2), r(T - SOIL_H / 2 - step_down)],
            "colliders": [{"shape": "box", "size": [r(w), SOIL_H]},
                          {"shape": "box", "size": [r(w), 0.6], "offset": [0, 1.2], "trigger": True}],
            "children": parts})

    def put(self, kind, x, y=0.0, name=None, **extra):
        obj = {"kind": kind}
        if name:
            obj["name"] = name
        obj["position"] = [r(x), r(T + y + STANDS.get(kind, 0.0))]
        obj.update(extra)
        self.children.append(obj)
        return obj

    def raft(self, x, y=0.0):
        """A raft at x; it bobs back up to the height it floats at, in world units."""
        obj = self.put("raft", x, y)
        obj["settings"] = {"fallingboatMovement": {"maxHeight": r(ROOT_Y + obj["position"][1])}}

    def nut_row(self, x, y, count, step=0.9):
        self.put("nut", x, y, name=f"nuts {len(self.children)}", repeat={"count": count, "step": [step, 0]})

    def nut_arc(self, x0, x1, height, count):
        for k in range(count):
            f = k / (count - 1)
            self.put("nut", x0 + (x1 - x0) * f, 0.7 + height * 4 * f * (1 - f), name=f"arc nut {len(self.children)}")

    def write(self):
        self.children.append({"kind": "tile_end", "name": "tileEnd", "position": [self.length, r(T + 1.5)]})
        doc = {"version": 1, "comment": self.comment,
               "pattern": {"name": self.name, "rigidbody": {"type": "kinematic", "gravityScale": 0},
                           "components": [{"type": "tileSpeed"}], "children": self.children}}
        with open(os.path.join(HERE, self.name + ".json"), "w") as f:
            f.write(dumps(doc) + "\n")
        return self.name + ".json"



# ------------------------------------------------------------------ the patterns, easiest first
def intro():
    p = Pattern("tile_intro", 40, "The first beach pattern of a new player: shells of nuts along the sand, one narrow "
                                  "inlet of sea to jump, then one crab.")
    p.ground(-RUN_IN, 14, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(16.5, 40.3, right_edge=False)
    p.nut_row(3, 0.7, 6)
    p.nut_arc(12.2, 18.8, 2.0, 6)
    p.put("parasol", 8)
    p.put("seagull", 20, 5.6)
    p.put("palm", 23)
    p.put("crab", 30)
    p.nut_arc(27.5, 32.5, 2.4, 5)
    p.put("jewel", 36, 0.8)
    return p.write()


def shore():
    p = Pattern("tile_shore", 40, "The regular first slot: two inlets of sea, then a crab in the sand.")
    p.ground(-RUN_IN, 9, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(11.5, 20)
    p.ground(23, 40.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_arc(7.2, 13.3, 2.2, 6)
    p.nut_arc(18.2, 24.8, 2.4, 6)
    p.put("palm", 4)
    p.put("sandcastle", 15)
    p.put("crab", 35)
    p.put("jewel", 29, 3.0)
    p.put("seagull", 26, 5.4)
    return p.write()


def gulls():
    p = Pattern("tile_gulls", 42, "Gulls wheel overhead while two crabs wait on either side of an inlet.")
    p.ground(-RUN_IN, 18, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(21, 42.3, right_edge=False)
    p.put("magnet", 4, 0.9)
    p.put("seagull", 8, 5.2)
    p.put("seagull", 14, 5.8, name="second seagull")
    p.put("crab", 11)
    p.nut_arc(8.5, 13.5, 2.4, 5)
    p.nut_arc(16.5, 22.5, 2.0, 6)
    p.put("crab", 33)
    p.nut_row(35, 0.7, 5)
    p.put("parasol", 25)
    p.put("jewel", 38, 2.8)
    return p.write()


def crabs():
    p = Pattern("tile_crabs", 56, "Rock pools: three inlets, a crab waiting on each stretch of sand between them.")
    p.ground(-RUN_IN, 8, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(10.5, 32)
    p.ground(34.5, 56.3, right_edge=False)
    p.put("crab", 22)
    p.put("crab", 48)
    p.nut_arc(6.2, 12.3, 2.2, 6)
    p.nut_arc(19.5, 24.5, 2.4, 5)
    p.nut_arc(30.2, 36.8, 2.4, 6)
    p.nut_arc(45.5, 50.5, 2.4, 5)
    p.put("sandcastle", 6)
    p.put("parasol", 53)
    p.put("jewel", 15, 3.0)
    return p.write()


def ferry():
    p = Pattern("tile_ferry", 46, "A strait too wide to jump, crossed in a rowing boat that keeps pace with the runner "
                                  "while a dolphin leaps beside it; a crab on the far sand.")
    p.ground(-RUN_IN, 10, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("boat", 11.6, -2 * STEP_DOWN)
    p.put("dolphin", 16, -0.9)
    p.ground(19, 46.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_row(11, 1.6, 3, 0.6)
    p.put("crab", 32)
    p.nut_arc(29.5, 34.5, 2.4, 5)
    p.put("palm", 23)
    p.put("jewel", 38, 0.8)
    p.put("sandcastle", 42)
    return p.write()


def raft():
    p = Pattern("tile_raft", 46, "A leaky raft over a strait: it sinks under a runner who stands on it, so hop; "
                                 "then a crab on the far sand.")
    p.ground(-RUN_IN, 10, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.raft(11.4, -2 * STEP_DOWN)
    p.ground(18, 46.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_row(11, 2.2, 3, 0.6)
    p.put("crab", 32)
    p.nut_arc(29.5, 34.5, 2.4, 5)
    p.put("seagull", 30, 5.6)
    p.put("palm", 21)
    p.put("jewel", 43, 0.8)
    return p.write()


def harbour():
    p = Pattern("tile_harbour", 62, "The hardest stretch: a boat across a strait, a crab, a leaky raft across a second "
                                    "strait, and a last crab.")
    p.ground(-RUN_IN, 8, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("boat", 9.6, -2 * STEP_DOWN)
    p.put("dolphin", 14, -0.9)
    p.ground(17, 34)
    p.put("crab", 29)
    p.raft(35.4, -2 * STEP_DOWN)
    p.ground(42, 62.3, right_edge=False)
    p.nut_row(9, 1.6, 3, 0.6)
    p.nut_arc(26.5, 31.5, 2.4, 5)
    p.put("crab", 55)
    p.nut_arc(52.5, 57.5, 2.4, 5)
    p.put("seagull", 39, 5.8)
    p.put("super_power", 22, 2.8)
    p.put("palm", 47)
    return p.write()


# ------------------------------------------------------------------ the world
def start_ground():
    p = Pattern("startGroundMain", 0, "")
    p.ground(-14 - START_X_TILE, 0.5, left_edge=False, right_edge=False)
    obj = p.children[0]
    obj["name"] = "startGroundMain"
    obj["position"] = [r(obj["position"][0] + START_X_TILE), r(GROUND_TOP - SOIL_H / 2)]
    obj["rigidbody"] = {"type": "kinematic", "gravityScale": 0}
    return obj


def zone(name, tag, x, comment, width=4.0, height=16.0, y=1.0):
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
        zone("hazardStart", "nutIntial", 7.0, "crabs snap and gulls take off as they ride in from the right edge"),
        zone("throwStart", "nutInital2", 4.0, "the dolphins leap here, in front of the runner"),
        zone("hazardEnd", "deathPointEndTile", -14.5, "what leaves the screen on the left is removed"),
        zone("deathZone", "deathPoint", 0.0, "below the sea: a fall into a gap ends the run here", width=44, height=2,
             y=-7.5),
        zone("backDeathZone", "deathPoint", -12.0, "behind the runner, beyond the widest screen: a runner pushed back "
             "this far ends the run here, as if it had fallen"),
        start_ground(),
        {"name": "backgroundFar", "position": [0, 0], "sprite": art("bg_far"), "size": [24, 10], "sortingOrder": -20,
         "components": [{"type": "scrollingBackground1"}], "comment": "sky, sun and the open sea; slides on even after a death"},
        {"name": "backgroundNear", "position": [0, 0], "sprite": art("bg_near"), "size": [24, 10], "sortingOrder": -19,
         "components": [{"type": "scrollingBackground"}],
         "comment": "dunes, a boardwalk and the surf that shows through the gaps; stops at a death"},
    ]
    doc = {"version": 1,
           "comment": "The beach: its run scene, its music, its patterns and the fixed objects of the scene. "
                      "Written by make_levels.py.",
           "scene": "beach", "music": "music_beach", "startXTile": START_X_TILE,
           "patterns": patterns, "firstStart": first_start, "startGround": "startGroundMain", "objects": objects}
    with open(os.path.join(HERE, "world.json"), "w") as f:
        f.write(dumps(doc) + "\n")


with open(os.path.join(HERE, "kinds.json"), "w") as f:
    f.write(dumps({"version": 1, "comment": "The beach's kinds of object. Written by make_levels.py.", "kinds": KINDS}) + "\n")
regular = shore()
introduction = intro()
world([regular, gulls(), crabs(), ferry(), raft(), harbour()], [regular, introduction])
print("beach levels written under", HERE)
