"""Writes the cave's level files: kinds.json, world.json and the tile patterns.

    python3 assets/levels/cave/make_levels.py

Laid out like the forest's (assets/levels/forest/make_levels.py): metres along
the cave floor, x from the pattern's left edge, y above the floor's top, every
pattern starting with flat rock reaching 3 m back under the one before (2 cm
lower) and ending with at least 4 m of flat rock. The gaps are chasms: the near
background's glowing depths show through them. After a change, run
tools/pattern_checker --world cave."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from level_script import dumps, r  # noqa: E402  (shared by every world's script)
WORLD = "cave"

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
    "ground": {"tag": "Ground", "comment": "a stretch of cave floor: its colliders and pictures come with each piece"},
    "soil": {"sprite": art("rock"), "sortingOrder": 5},
    "surface": {"sprite": art("rock_top"), "sortingOrder": 6},
    "edge_left": {"sprite": art("rock_edge_left"), "sortingOrder": 6},
    "edge_right": {"sprite": art("rock_edge_right"), "sortingOrder": 6},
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
    "caveman": {"tag": "caveMan", "sprite": art("caveman_0"), "sortingOrder": 3, "sound": "caveMan",
                "animator": "Animation/cave_caveman",
                "colliders": [{"shape": "box", "size": [0.9, 1.4], "offset": [0, -0.05], "trigger": True}],
                "components": [{"type": "caveManMovement"}],
                "comment": "shouts at the activation zone and walks at the runner at 5 m/s, club raised"},
    "caveman_runner": {"tag": "caveMan", "sprite": art("caveman_0"), "sortingOrder": 2, "sound": "caveMan",
                       "animator": "Animation/cave_caveman_run",
                       "colliders": [{"shape": "capsule", "size": [0.8, 1.4], "direction": "vertical", "trigger": True,
                                      "enabled": False},
                                     {"shape": "box", "size": [0.6, 0.4], "offset": [0, -3.5], "trigger": True}],
                       "components": [{"type": "caveManMovement1"}],
                       "comment": "trots past the runner harmless, drawn behind it and with its capsule off; once behind "
                                  "it, where the small sensor under the floor meets the chase zone, it turns deadly, "
                                  "switches its capsule on and keeps pace with the runner's back"},
    "boulder": {"tag": "rock", "sprite": art("boulder_0"), "sortingOrder": 3, "sound": "rolling",
                "animator": "Animation/cave_boulder",
                "colliders": [{"shape": "circle", "radius": 0.42, "offset": [0, -0.12], "trigger": True}],
                "components": [{"type": "rockMovement"}],
                "comment": "rumbles at the activation zone and keeps its place: jump it"},
    "spikes": {"tag": "rock", "sprite": art("spikes_0"), "sortingOrder": 3, "animator": "Animation/cave_spikes",
               "colliders": [{"shape": "box", "size": [1.7, 0.5], "offset": [0, -0.1], "trigger": True}],
               "components": [{"type": "deathMovement"}],
               "comment": "a bed of stalagmite points: never moves, always deadly"},
    "bat": {"tag": "bat", "sprite": art("bat_0"), "sortingOrder": 3, "sound": "bat", "animator": "Animation/cave_bat",
            "colliders": [{"shape": "box", "size": [0.9, 0.5], "offset": [0, 0.05], "trigger": True}],
            "components": [{"type": "batMovement"}],
            "comment": "squeaks at the activation zone and flaps left at 5 m/s"},
    "fireball": {"tag": "fireBall", "sprite": art("fireball_0"), "sortingOrder": 3, "animator": "Animation/cave_fireball",
                 "rigidbody": {"type": "dynamic", "mass": 1, "gravityScale": 1, "freezeY": True, "freezeRotation": True},
                 "colliders": [{"shape": "circle", "radius": 0.3, "trigger": True}],
                 "components": [{"type": "fireMovement1"}],
                 "comment": "hovers smouldering over the floor until the second zone, then shoots left at the runner at its "
                            "own height (its height is held: only the push along the floor tells)"},
    "stalagmite": {"sprite": art("stalagmite"), "sortingOrder": -5},
    "crystals": {"sprite": art("crystals"), "sortingOrder": -4},
    "torch": {"sprite": art("torch_0"), "sortingOrder": -4, "animator": "Animation/cave_torch"},
}

STANDS = {"caveman": 0.8, "caveman_runner": 0.8, "boulder": 0.6, "spikes": 0.3, "stalagmite": 1.6,
          "crystals": 0.5, "torch": 1.0}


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
            parts.append({"kind": "soil", "name": f"rock {k}", "position": [r(cx), r(up) if up else 0], "size": [r(piece + 0.02), SOIL_H]})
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
    p = Pattern("tile_intro", 40, "The first cave pattern of a new player: nuts along the floor, one narrow chasm "
                                  "to jump, then one boulder.")
    p.ground(-RUN_IN, 14, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(16.5, 40.3, right_edge=False)
    p.nut_row(3, 0.7, 6)
    p.nut_arc(12.2, 18.8, 2.0, 6)
    p.put("torch", 8)
    p.put("stalagmite", 22)
    p.put("boulder", 30)
    p.nut_arc(27.5, 32.5, 2.4, 5)
    p.put("jewel", 36, 0.8)
    return p.write()


def tunnel():
    p = Pattern("tile_tunnel", 44, "The regular first slot: two chasms, then a boulder on the floor.")
    p.ground(-RUN_IN, 9, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(11.5, 20)
    p.ground(23, 44.3, right_edge=False)
    p.nut_row(2, 0.7, 5)
    p.nut_arc(7.2, 13.3, 2.2, 6)
    p.nut_arc(18.2, 24.8, 2.4, 6)
    p.put("crystals", 15)
    p.put("boulder", 36)
    p.nut_arc(33.5, 38.5, 2.4, 5)
    p.put("torch", 28)
    p.put("jewel", 41, 0.8)
    return p.write()


def bats():
    p = Pattern("tile_bats", 44, "Bats: a low one to jump, a chasm, a high one to run under.")
    p.ground(-RUN_IN, 18, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(21, 44.3, right_edge=False)
    p.put("magnet", 4, 0.9)
    p.put("bat", 11, 1.2)
    p.nut_row(5.5, 0.7, 4)
    p.nut_arc(16.5, 22.5, 2.0, 6)
    p.put("bat", 34, 1.3)
    p.nut_row(36, 0.7, 5)
    p.put("stalagmite", 27)
    p.put("jewel", 41, 2.8)
    return p.write()


def cavemen():
    p = Pattern("tile_cavemen", 50, "Cave men: one trots past and then chases at the runner's back, one walks at the "
                                    "runner with his club; a chasm between.")
    p.ground(-RUN_IN, 22, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(25, 50.3, right_edge=False)
    p.put("caveman_runner", 8)
    p.nut_row(4, 0.7, 4)
    p.nut_arc(20.5, 26.5, 2.0, 6)
    p.put("caveman", 42)
    p.put("torch", 30)
    p.put("crystals", 14)
    p.put("jewel", 34, 3.0)
    return p.write()


def spikes():
    p = Pattern("tile_spikes", 52, "Stalagmite points: a bed of them before a chasm, a boulder, and a second bed.")
    p.ground(-RUN_IN, 22, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(25, 52.3, right_edge=False)
    p.put("spikes", 10)
    p.nut_arc(7.5, 12.5, 2.4, 5)
    p.nut_arc(20.5, 26.5, 2.0, 6)
    p.put("boulder", 33)
    p.put("spikes", 45)
    p.nut_arc(42.5, 47.5, 2.4, 5)
    p.put("stalagmite", 38)
    p.put("super_power", 30, 3.0)
    return p.write()


def lava():
    p = Pattern("tile_lava", 58, "The hardest stretch: a fire ball shoots at the runner, a chasm, "
                                 "a bat and a cave man.")
    p.ground(-RUN_IN, 24, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(27, 58.3, right_edge=False)
    p.put("fireball", 14, 0.45)
    p.nut_row(4, 0.7, 4)
    p.nut_arc(22.5, 28.5, 2.0, 6)
    p.put("bat", 36, 1.2)
    p.put("caveman", 54)
    p.put("torch", 32)
    p.put("jewel", 40, 3.0)
    return p.write()


def deep():
    p = Pattern("tile_deep", 60, "Deep in the mountain: spikes, a chasm, a fire ball, a bat over a second chasm and a "
                                 "cave man to finish.")
    p.ground(-RUN_IN, 20, drawn_from=0.0, left_edge=False, step_down=STEP_DOWN)
    p.ground(23, 40)
    p.ground(43, 60.3, right_edge=False)
    p.put("spikes", 10)
    p.nut_arc(7.5, 12.5, 2.4, 5)
    p.nut_arc(18.5, 24.5, 2.0, 6)
    p.put("fireball", 31, 0.45)
    p.put("bat", 44, 4.6, name="high bat")
    p.nut_arc(38.5, 44.5, 2.0, 6)
    p.put("caveman", 56)
    p.put("crystals", 27)
    p.put("torch", 50)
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
        zone("hazardStart", "nutIntial", 7.0, "cave men, bats and boulders wake as they ride in from the right edge"),
        zone("throwStart", "nutInital2", 6.0, "the fire balls shoot out here"),
        zone("chaseStart", "objectInitial2", -3.5, "behind the runner: a cave man who has trotted past turns and chases here"),
        zone("hazardEnd", "deathPointEndTile", -14.5, "what leaves the screen on the left is removed"),
        zone("deathZone", "deathPoint", 0.0, "below the chasms: a fall into a gap ends the run here", width=44, height=2,
             y=-7.5),
        zone("backDeathZone", "deathPoint", -12.0, "behind the runner, beyond the widest screen: a runner pushed back "
             "this far ends the run here, as if it had fallen"),
        start_ground(),
        {"name": "backgroundFar", "position": [0, 0], "sprite": art("bg_far"), "size": [24, 10], "sortingOrder": -20,
         "components": [{"type": "scrollingBackground1"}], "comment": "the far vault with its crystal seams; slides on even after a death"},
        {"name": "backgroundNear", "position": [0, 0], "sprite": art("bg_near"), "size": [24, 10], "sortingOrder": -19,
         "components": [{"type": "scrollingBackground"}],
         "comment": "columns and the glow of the depths that shows through the chasms; stops at a death"},
    ]
    doc = {"version": 1,
           "comment": "The cave: its run scene, its music, its patterns and the fixed objects of the scene. "
                      "Written by make_levels.py.",
           "scene": "cave", "music": "music_cave", "startXTile": START_X_TILE,
           "patterns": patterns, "firstStart": first_start, "startGround": "startGroundMain", "objects": objects}
    with open(os.path.join(HERE, "world.json"), "w") as f:
        f.write(dumps(doc) + "\n")


with open(os.path.join(HERE, "kinds.json"), "w") as f:
    f.write(dumps({"version": 1, "comment": "The cave's kinds of object. Written by make_levels.py.", "kinds": KINDS}) + "\n")
regular = tunnel()
introduction = intro()
world([regular, bats(), cavemen(), spikes(), lava(), deep()], [regular, introduction])
print("cave levels written under", HERE)
