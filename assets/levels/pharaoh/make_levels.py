"""Writes the pharaoh's desert level files: kinds.json, world.json and the tile patterns.

    python3 assets/levels/pharaoh/make_levels.py

Laid out like the forest's (assets/levels/forest/make_levels.py): metres along
the ground, x from the pattern's left edge, y above the ground's top; every
pattern starts with 4 m of flat ground (and 3 m reaching back under the pattern
before it) and ends with at least 4 m of flat ground, at one height. The desert
is the tomb's traps: stone balls that bounce in place, flames that rise from
braziers and pits, bronze axes swinging from the lintels, slabs that sink and
lifts that rise. After a change, run the pattern checker: tools/pattern_checker
--world pharaoh."""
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
ART = "pharaoh"



# The axes hang from pivots 8.3 m over the ground, just above the top of the
# screen; an axe's blade is 3.8 m down its chain, so at the bottom of its swing
# the blade's lower edge is 4.1 m over the ground: above a single jump's top
# (the runner's head rises to 3.96 m), below a double jump's. They swing about
# +-30 (pendul) or +-15 degrees (pendul1, mirror-wise, and pendul2).
AXE_DROP = 3.8


def axe(kind, comment):
    return {"components": [{"type": kind}], "comment": comment,
            "children": [
                {"kind": "chain", "name": "chain", "position": [0, -AXE_DROP / 2], "size": [0.24, AXE_DROP]},
                {"kind": "blade", "name": "blade", "position": [0, -AXE_DROP]}]}


# ------------------------------------------------------------------ kinds
KINDS = {
    "ground": {"tag": "Ground", "comment": "a stretch of ground: its colliders and pictures come with each piece"},
    # In front of the hazards (3), as in the forest: a ball or a flame in a pit is hidden by the stone.
    "soil": {"sprite": f"{ART}/ground.svg", "sortingOrder": 5},
    "top": {"sprite": f"{ART}/sand_edge.svg", "sortingOrder": 6},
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
    "ball": {"tag": "rock", "sprite": f"{ART}/ball_0.svg", "sortingOrder": 3, "sound": "rolling",
             "animator": "Animation/pharaoh_ball",
             "rigidbody": {"type": "dynamic", "mass": 1.4, "gravityScale": 1, "freezeRotation": True},
             "colliders": [{"shape": "circle", "radius": 0.42},
                           {"shape": "circle", "radius": 0.42, "trigger": True}],
             "components": [{"type": "ballMovement"}],
             "comment": "a carved stone ball: every landing on the ground throws it up again, so it bounces "
                        "about 2.6 m high where it was set while the tiles carry it; the runner passes under it "
                        "at the top of a bounce or jumps it at the bottom"},
    "fire": {"tag": "fireBall", "sprite": f"{ART}/flame_0.svg", "sortingOrder": 3, "sound": "arrow",
             "animator": "Animation/pharaoh_flame",
             "colliders": [{"shape": "box", "size": [0.55, 0.8], "offset": [0, -0.05], "trigger": True}],
             "components": [{"type": "fireMovement"}],
             "comment": "leaps up out of its brazier or pit at 2 m/s as it rides into the activation zone"},
    "chain": {"sprite": f"{ART}/chain.svg", "sortingOrder": 2},
    "blade": {"tag": "rock", "sprite": f"{ART}/axe_0.svg", "sortingOrder": 3, "animator": "Animation/pharaoh_axe",
              "colliders": [{"shape": "box", "size": [1.1, 0.7], "offset": [0, -0.05], "trigger": True}],
              "comment": "the bronze blade at the end of an axe's chain"},
    "axe_wide": axe("pendul", "swings about 30 degrees either way from its pivot"),
    "axe_left": axe("pendul1", "swings about 15 degrees either way, against the others"),
    "axe_small": axe("pendul2", "swings about 15 degrees either way"),
    "sinking_slab": {"tag": "Ground", "sprite": f"{ART}/falling_platform.svg", "sortingOrder": 2,
                     "colliders": [{"shape": "box", "size": [2.5, 0.55], "offset": [0, 0]},
                                   {"shape": "box", "size": [2.4, 0.5], "offset": [0, 0.47], "trigger": True}],
                     "components": [{"type": "fallingMovement"}],
                     "comment": "a cracked slab over a pit: it sinks at 3 m/s once the runner lands on it"},
    "rising_lift": {"tag": "Ground", "sprite": f"{ART}/rising_platform.svg", "sortingOrder": 2,
                    "colliders": [{"shape": "box", "size": [2.0, 0.4], "offset": [0, 0.12]},
                                  {"shape": "box", "size": [1.9, 0.5], "offset": [0, 0.52], "trigger": True}],
                    "components": [{"type": "raisingMovement"}],
                    "comment": "a scarab-carved lift stone: it raises the runner at 3 m/s once stepped on"},
    "ledge": {"tag": "Ground", "sprite": f"{ART}/ledge.svg", "sortingOrder": 2,
              "colliders": [{"shape": "box", "size": [2.9, 0.6], "offset": [0, 0.03]},
                            {"shape": "box", "size": [2.8, 0.5], "offset": [0, 0.53], "trigger": True}]},
    "brazier": {"sprite": f"{ART}/brazier.svg", "sortingOrder": 1},
    "palm": {"sprite": f"{ART}/palm.svg", "sortingOrder": -5},
    "obelisk": {"sprite": f"{ART}/obelisk.svg", "sortingOrder": -5},
    "urn": {"sprite": f"{ART}/urn.svg", "sortingOrder": -4},
}

# Where each kind's own origin sits above the surface it stands on (its picture's centre).
STANDS = {"ball": 1.2, "fire": 1.05, "brazier": 0.35, "palm": 2.75, "obelisk": 2.5, "urn": 0.45,
          "ledge": -0.33, "sinking_slab": -0.27, "rising_lift": -0.32,
          "axe_wide": 8.3, "axe_left": 8.3, "axe_small": 8.3}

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
# In order of difficulty: the introduction, the regular first slot, then balls,
# flames, axes, lifts and the tomb, which mixes them.
def intro():
    p = Pattern("tile_intro", 40, "The first pattern of a new player: a row of nuts, one small gap with its stone "
                                  "edges and an arc of nuts over it, a jewel by an urn; no trap.")
    p.ground(-RUN_IN, 14, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(16.5, 40.3, right_edge=False)
    p.nut_row(3, 0.7, 6)
    p.nut_arc(12.2, 18.8, 2.0, 6)
    p.put("urn", 8)
    p.put("palm", 22)
    p.nut_row(24, 0.7, 5)
    p.put("jewel", 32, 0.8)
    p.put("obelisk", 36)
    return p.write()


def dunes():
    p = Pattern("tile_dunes", 40, "The regular first slot: two gaps between the dunes, then a slow axe swinging high "
                                  "over the sand (a single jump passes under it).")
    p.ground(-RUN_IN, 9, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(11.5, 20)
    p.ground(23, 40.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_arc(7.2, 13.3, 2.2, 6)
    p.nut_arc(18.2, 24.8, 2.4, 6)
    p.put("palm", 4)
    p.put("urn", 15)
    p.put("axe_small", 32)
    p.nut_row(29, 0.7, 6)
    p.put("obelisk", 37)
    return p.write()


def balls():
    p = Pattern("tile_balls", 44, "Stone balls bouncing where they were set: one on the sand, one past a gap; a "
                                  "super power over the first.")
    p.ground(-RUN_IN, 24, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(27, 44.3, right_edge=False)
    p.put("super_power", 8, 3.4)
    p.put("ball", 12)
    p.nut_row(16, 0.7, 4)
    p.nut_arc(22.3, 28.7, 2.4, 6)
    p.put("ball", 36, 0.6)
    p.put("palm", 7)
    p.put("urn", 31)
    p.put("jewel", 40, 0.8)
    return p.write()


def flames():
    p = Pattern("tile_flames", 42, "Fire: a flame leaps from a brazier, another out of a pit to be jumped; a magnet first.")
    p.ground(-RUN_IN, 18, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(21, 42.3, right_edge=False)
    p.put("magnet", 4, 0.9)
    p.put("brazier", 11)
    p.put("fire", 11, 0.6)
    p.nut_row(5, 0.7, 4)
    p.put("fire", 19.5, -1.6, name="pit flame")
    p.nut_arc(16.5, 22.5, 2.2, 6)
    p.put("brazier", 31)
    p.put("fire", 31, 0.6)
    p.nut_row(34, 0.7, 5)
    p.put("obelisk", 26)
    p.put("jewel", 39, 2.8)
    return p.write()


def axes():
    p = Pattern("tile_axes", 44, "The hall of axes: three swing high over the floor and a gap, the middle one against "
                                 "the others and the last one wide; a double jump under them is the danger.")
    p.ground(-RUN_IN, 20, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(23, 44.3, right_edge=False)
    p.put("axe_small", 8)
    p.nut_row(5, 0.7, 6)
    p.put("axe_left", 16)
    p.nut_arc(18.5, 24.5, 2.0, 6)
    p.put("axe_wide", 30)
    p.nut_row(27, 0.7, 6)
    p.put("urn", 12)
    p.put("palm", 36)
    p.put("jewel", 40, 0.8)
    return p.write()


def lifts():
    p = Pattern("tile_lifts", 46, "A lift stone raises the runner to a ledge of jewels; a brazier's flame past it, then a "
                                  "slab that sinks over a pit.")
    p.ground(-RUN_IN, 30, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("rising_lift", 8, -2 * STEP_DOWN)  # set into the run-in
    p.put("ledge", 14, 3.4)
    p.put("jewel", 13.4, 4.3)
    p.put("jewel", 14.6, 4.3)
    p.put("brazier", 22)
    p.put("fire", 22, 0.6)
    p.nut_row(24, 0.7, 4)
    p.put("sinking_slab", 32.3, 0.0)
    p.ground(35, 46.3, right_edge=False)
    p.nut_arc(28.5, 36, 2.0, 6)
    p.put("obelisk", 4)
    p.put("palm", 40)
    return p.write()


def tomb():
    p = Pattern("tile_tomb", 48, "The tomb, the hardest: a ball before a gap, a wide axe over a sinking slab, a flame "
                                 "from a pit, then a ball on the far side.")
    p.ground(-RUN_IN, 14, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.put("ball", 8)
    p.nut_arc(12.2, 18.8, 2.2, 6)
    p.ground(17, 24)
    p.put("sinking_slab", 27.3, 0.0)
    p.put("axe_wide", 27.3)
    p.ground(30, 48.3, right_edge=False)
    p.nut_row(32, 0.7, 4)
    p.put("brazier", 37)
    p.put("fire", 37, 0.6)
    p.put("ball", 44, 0.6)
    p.put("urn", 20)
    p.put("jewel", 41, 3.0)
    return p.write()


SCENE, MUSIC = "pharaoh", "music_pharaoh"
WORLD_COMMENT = "The pharaoh's desert: its run scene, its music, its patterns and the fixed objects of the scene."
FAR_COMMENT = "the evening sky over dunes and pyramids; slides on even after a death"
NEAR_COMMENT = "the temple's columns and palms behind the level; stops at a death"

write_kinds("The pharaoh's desert's kinds of object.")
regular = dunes()
introduction = intro()
world([regular, balls(), flames(), axes(), lifts(), tomb()], [regular, introduction])
print("pharaoh levels written under", HERE)
