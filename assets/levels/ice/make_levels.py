"""Writes the ice world's level files: kinds.json, world.json and the tile patterns.

    python3 assets/levels/ice/make_levels.py

Laid out like the forest's (assets/levels/forest/make_levels.py): metres along
the ground, x from the pattern's left edge, y above the ground's top; every
pattern starts with 4 m of flat ground (and 3 m reaching back under the pattern
before it) and ends with at least 4 m of flat ground, at one height. The ice is
polar bears that charge, eagles that sweep low, shelves hung with icicles that
break off under the runner, and floes that carry it over open water; the
rhino's charge kicks up the snow. After a change, run the pattern checker:
tools/pattern_checker --world ice."""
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
STEP_DOWN = 0.02           # what the runner walks onto stands this much lower (see the forest's)
START_X_TILE = 12.0        # where patterns are placed: just off the right edge of the widest screen (11.85 m at 64:27)
SOIL_W, SOIL_H = 4.0, 2.0
ART = "ice"



# ------------------------------------------------------------------ kinds
KINDS = {
    "ground": {"tag": "Ground", "comment": "a stretch of ground: its colliders and pictures come with each piece"},
    # In front of the hazards (3), as in the forest: a bear's paws stand in the snow.
    "soil": {"sprite": f"{ART}/ground.svg", "sortingOrder": 5},
    "top": {"sprite": f"{ART}/snow_edge.svg", "sortingOrder": 6},
    "edge_left": {"sprite": f"{ART}/ground_edge_left.svg", "sortingOrder": 6},
    "edge_right": {"sprite": f"{ART}/ground_edge_right.svg", "sortingOrder": 6},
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
    "polar_bear": {"tag": "bear", "sprite": f"{ART}/polar_bear_0.svg", "sortingOrder": 3, "sound": "bear",
                   "animator": "Animation/ice_bear",
                   "colliders": [{"shape": "box", "size": [1.5, 0.95], "offset": [0.1, -0.2], "trigger": True}],
                   "components": [{"type": "bearMovement"}],
                   "comment": "comes at the runner at 6 m/s once it reaches the activation zone"},
    "eagle": {"tag": "eagle", "sprite": f"{ART}/eagle_0.svg", "sortingOrder": 3, "sound": "eagle",
              "animator": "Animation/ice_eagle",
              "colliders": [{"shape": "box", "size": [1.7, 0.55], "offset": [-0.1, 0.05], "trigger": True}],
              "components": [{"type": "eagleMOvement", "settings": {"theSpeed": 5}}],
              "comment": "a sea eagle gliding in at 5 m/s from the activation zone"},
    "floe": {"tag": "land", "sprite": f"{ART}/floe.svg", "sortingOrder": 2,
             "rigidbody": {"type": "kinematic", "gravityScale": 0},
             "colliders": [{"shape": "box", "size": [2.9, 0.6], "offset": [0, 0.03]},
                           {"shape": "box", "size": [2.8, 0.5], "offset": [0, 0.53], "trigger": True}],
             "components": [{"type": "landMovement"}],
             "comment": "an ice floe at the edge of open water; the runner's step sets it going, and it keeps pace "
                        "with the runner until it meets the far shore"},
    "ledge": {"tag": "Ground", "sprite": f"{ART}/ledge.svg", "sortingOrder": 2,
              "colliders": [{"shape": "box", "size": [2.9, 0.6], "offset": [0, 0.03]},
                            {"shape": "box", "size": [2.8, 0.5], "offset": [0, 0.53], "trigger": True}]},
    "icicle_shelf": {"tag": "Ground", "sprite": f"{ART}/icicle_shelf_0.svg", "sortingOrder": 2,
                     "animator": "Animation/ice_shelf",
                     "colliders": [{"shape": "box", "size": [2.5, 0.55], "offset": [0, 0]},
                                   {"shape": "box", "size": [2.4, 0.5], "offset": [0, 0.47], "trigger": True}],
                     "components": [{"type": "fallingMovement"}],
                     "comment": "a shelf of ice hung with icicles over a crevasse: it breaks off and falls at 3 m/s "
                                "once the runner lands on it"},
    "pine": {"sprite": f"{ART}/pine.svg", "sortingOrder": -5},
    "igloo": {"sprite": f"{ART}/igloo.svg", "sortingOrder": -5},
    "crystal": {"sprite": f"{ART}/crystal.svg", "sortingOrder": -4},
}

# Where each kind's own origin sits above the surface it stands on (its picture's centre).
STANDS = {"polar_bear": 0.7, "pine": 2.75, "igloo": 0.85, "crystal": 0.65,
          "floe": -0.33, "ledge": -0.33, "icicle_shelf": -0.27}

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
        # The pictures of a stepped-down stretch stay at the level's height, as the
        # forest's do: the step is only for the runner's feet, and drawn it would
        # show as a ledge of 2 to 4 px where the stretch meets the ground it runs in
        # under.
        up = step_down
        parts = []
        for k in range(n):
            cx = d0 - x0 - w / 2 + piece * (k + 0.5)
            parts.append({"kind": "soil", "name": f"soil {k}", "position": [r(cx), r(up) if up else 0], "size": [r(piece + 0.02), SOIL_H]})
            parts.append({"kind": "top", "name": f"top {k}", "position": [r(cx), r(0.9 + up)], "size": [r(piece + 0.02), 0.8]})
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



# ------------------------------------------------------------------ the world
def start_ground():
    """The ground the run begins on, moved by the tile stream: from off the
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


def world(patterns, first_start, extra_objects=()):
    objects = [
        {"name": "tileEndCheck", "position": [START_X_TILE, 0],
         "colliders": [{"shape": "box", "size": [0.2, 16], "trigger": True}], "components": [{"type": "tileEndCheck"}],
         "comment": "at startXTile: a pattern's end marker reaching it asks for the next pattern right behind it"},
        {"name": "tileEndCheckDestroy", "position": [-16, 0],
         "colliders": [{"shape": "box", "size": [0.2, 16], "trigger": True}], "components": [{"type": "tileEndCheckDestroy"}],
         "comment": "off the left of the screen: the oldest pattern goes when its end passes here"},
        zone("hazardStart", "nutIntial", 7.0, "hazards come alive as they ride in from the right edge of the screen"),
        zone("throwStart", "nutInital2", 6.0, "the second activation zone, for the thrown kinds"),
        zone("hazardEnd", "deathPointEndTile", -14.5, "hazards that leave the screen on the left are removed"),
        zone("deathZone", "deathPoint", 0.0, "below the level: a fall into a gap ends the run here", width=44, height=2,
             y=-7.5),
        zone("backDeathZone", "deathPoint", -12.0, "behind the runner, beyond the widest screen: a runner pushed back "
             "this far by a ledge it did not jump ends the run here, as if it had fallen"),
        start_ground(),
        {"name": "backgroundFar", "position": [0, 0], "sprite": f"{ART}/bg_far.svg", "size": [24, 10], "sortingOrder": -20,
         "components": [{"type": "scrollingBackground1"}], "comment": FAR_COMMENT},
        {"name": "backgroundNear", "position": [0, 0], "sprite": f"{ART}/bg_near.svg", "size": [24, 10], "sortingOrder": -19,
         "components": [{"type": "scrollingBackground"}], "comment": NEAR_COMMENT},
    ] + list(extra_objects)
    doc = {"version": 1,
           "comment": WORLD_COMMENT + " Written by make_levels.py.",
           "scene": SCENE, "music": MUSIC, "startXTile": START_X_TILE,
           "patterns": patterns, "firstStart": first_start, "startGround": "startGroundMain", "objects": objects}
    with open(os.path.join(HERE, "world.json"), "w") as f:
        f.write(dumps(doc) + "\n")


def write_kinds(comment):
    with open(os.path.join(HERE, "kinds.json"), "w") as f:
        f.write(dumps({"version": 1, "comment": comment + " Written by make_levels.py.", "kinds": KINDS}) + "\n")
# ------------------------------------------------------------------ the patterns
# In order of difficulty: the introduction, the regular first slot, then bears,
# eagles, floes, shelves and the glacier, which mixes them.
def intro():
    p = Pattern("tile_intro", 40, "The first pattern of a new player: a row of nuts, one small crevasse with its "
                                  "snowy edges and an arc of nuts over it, a jewel by an igloo; no hazard.")
    p.ground(-RUN_IN, 14, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(16.5, 40.3, right_edge=False)
    p.nut_row(3, 0.7, 6)
    p.nut_arc(12.2, 18.8, 2.0, 6)
    p.put("crystal", 8)
    p.put("igloo", 23)
    p.nut_row(26, 0.7, 5)
    p.put("jewel", 33, 0.8)
    p.put("pine", 37)
    return p.write()


def snowfield():
    p = Pattern("tile_snowfield", 40, "The regular first slot: two crevasses in the snowfield, then a polar bear that "
                                      "comes at the runner once it has landed.")
    p.ground(-RUN_IN, 9, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(11.5, 20)
    p.ground(23, 40.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_arc(7.2, 13.3, 2.2, 6)
    p.nut_arc(18.2, 24.8, 2.4, 6)
    p.put("pine", 4)
    p.put("crystal", 15)
    p.put("polar_bear", 37)
    p.put("jewel", 31, 3.0)
    p.put("igloo", 28)
    return p.write()


def bears():
    p = Pattern("tile_bears", 44, "Polar bears: one charges under a super power, one after a crevasse, a third close "
                                  "behind it.")
    p.ground(-RUN_IN, 24, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(27, 44.3, right_edge=False)
    p.put("super_power", 9, 3.2)
    p.put("polar_bear", 10)
    p.nut_row(15, 0.7, 5)
    p.nut_arc(22.3, 28.7, 2.4, 6)
    p.put("polar_bear", 34)
    p.put("polar_bear", 42)
    p.put("pine", 7)
    p.put("igloo", 31)
    p.put("jewel", 38, 2.8)
    return p.write()


def eagles():
    p = Pattern("tile_eagles", 42, "Sea eagles: one sweeps in low over the snow, one over a crevasse; a magnet first.")
    p.ground(-RUN_IN, 18, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(21, 42.3, right_edge=False)
    p.put("magnet", 4, 0.9)
    p.put("eagle", 12, 1.3)
    p.nut_row(6, 0.7, 4)
    p.put("eagle", 24, 3.4)
    p.nut_arc(16.5, 22.5, 2.0, 6)
    p.put("pine", 28)
    p.put("crystal", 35)
    p.put("jewel", 38, 0.8)
    p.nut_row(30, 0.7, 5)
    return p.write()


def floes():
    p = Pattern("tile_floes", 46, "Open water too wide to jump, crossed on a floe that keeps pace with the runner; "
                                  "then a shelf of icicles that breaks off over a crevasse.")
    p.ground(-RUN_IN, 10, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("floe", 11.6, -2 * STEP_DOWN)  # below the run-in it is stepped onto from
    p.ground(19, 27)
    p.put("icicle_shelf", 30.3, 0.0)
    p.ground(33, 46.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_row(11, 1.6, 3, 0.6)
    p.nut_arc(25.5, 31, 1.8, 5)
    p.put("jewel", 30.3, 1.6)
    p.put("pine", 22)
    p.put("igloo", 40)
    return p.write()


def shelves():
    p = Pattern("tile_shelves", 46, "Two shelves of icicles over crevasses one after the other, and a bear on the "
                                    "ledge's far side.")
    p.ground(-RUN_IN, 10, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("icicle_shelf", 12.3, 0.0)
    p.ground(15, 21)
    p.put("icicle_shelf", 23.3, 0.0)
    p.ground(26, 46.3, right_edge=False)
    p.nut_arc(8.5, 16, 2.0, 6)
    p.nut_arc(19.5, 27, 2.0, 6)
    p.put("polar_bear", 40)
    p.nut_row(29, 0.7, 5)
    p.put("crystal", 4)
    p.put("pine", 34)
    p.put("jewel", 36, 3.0)
    return p.write()


def glacier():
    p = Pattern("tile_glacier", 48, "The glacier, the hardest: a bear before a crevasse, an eagle over the next, a "
                                    "shelf of icicles, a bear on the far side.")
    p.ground(-RUN_IN, 16, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("polar_bear", 10)
    p.nut_arc(14.2, 20.8, 2.2, 6)
    p.ground(19, 27)
    p.put("eagle", 28, 3.4)
    p.put("icicle_shelf", 30.3, 0.0)
    p.ground(33, 48.3, right_edge=False)
    p.nut_row(35, 0.7, 4)
    p.put("polar_bear", 45)
    p.put("pine", 22)
    p.put("jewel", 40, 3.0)
    return p.write()


SCENE, MUSIC = "ice", "music_ice"
WORLD_COMMENT = "The ice: its run scene, its music, its patterns and the fixed objects of the scene."
FAR_COMMENT = "the polar sky with its northern lights over the mountains; slides on even after a death"
NEAR_COMMENT = "the ice cliffs and snowy pines behind the level; stops at a death"
RHINO = {"name": "rhinoMount", "position": [-40.0, -1.81], "sprite": f"{ART}/snow_spray_0.svg", "sortingOrder": 7,
         "animator": "Animation/ice_spray", "components": [{"type": "rhinoMovement"}],
         "comment": "the snow the rhino kicks up: parked off the screen until a ride begins, then brought to the "
                    "riding place under the runner and carried along with it"}

write_kinds("The ice world's kinds of object.")
regular = snowfield()
introduction = intro()
world([regular, bears(), eagles(), floes(), shelves(), glacier()], [regular, introduction], [RHINO])
print("ice levels written under", HERE)
