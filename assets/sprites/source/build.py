"""Writes every sprite of the game's run art under assets/sprites/.

    python3 assets/sprites/source/build.py

The SVG files are the art the game loads; this script lays them out from shared
rigs (one per character, one for the mounts) so that every frame of a figure
keeps the same proportions, palette and outline. Re-running it rewrites them."""
import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(HERE)  # assets/sprites

from svg import document, G  # noqa: E402
import critters  # noqa: E402
import beasts  # noqa: E402
import items  # noqa: E402
import hud  # noqa: E402

written = []


def save(path, w, h, defs, layers, outline=4, comment=None):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    norm = [(l, outline) if not isinstance(l, (str, tuple)) else l for l in layers]
    text = document(w, h, defs, None, comment or path, layers=norm)
    with open(full, "w") as f:
        f.write(text)
    written.append(path)


# ---- the four runners
for ch in critters.CHARACTERS:
    d = f"characters/{ch['name']}"
    for i, pose in enumerate(critters.RUN_POSES):
        defs, root = critters.figure(ch, dict(pose))
        save(f"{d}/run_{i}.svg", 120, 120, defs, [root], comment=f"{ch['name']}: run, frame {i}")
    for i, pose in enumerate([critters.JUMP_RISE_POSE, critters.JUMP_POSE]):
        defs, root = critters.figure(ch, dict(pose))
        save(f"{d}/jump_{i}.svg", 120, 120, defs, [root], comment=f"{ch['name']}: jump, frame {i}")
    defs, root = critters.figure(ch, dict(critters.STAND_POSE))
    save(f"{d}/stand.svg", 120, 120, defs, [root], comment=f"{ch['name']}: standing")
    # The hub's idle runner blinks: the standing pose with its eye shut.
    defs, root = critters.figure(ch, dict(critters.STAND_POSE, eyes="shut"))
    save(f"{d}/blink.svg", 120, 120, defs, [root], comment=f"{ch['name']}: standing, blinking")
    defs, root = critters.figure(ch, dict(critters.DEATH_POSE))
    save(f"{d}/death.svg", 120, 120, defs, [root], comment=f"{ch['name']}: knocked out")
    defs, layers = critters.icon(ch)
    save(f"{d}/icon.svg", 128, 128, defs, layers, comment=f"{ch['name']}: icon")

# ---- the mounts
for a, (w, h) in [(beasts.RHINO, (380, 300)), (beasts.CAMEL, (350, 300)), (beasts.HORSE, (330, 260))]:
    d = f"animals/{a['name']}"
    for i, pose in enumerate(beasts.GALLOP):
        defs, root = beasts.quadruped(a, dict(pose))
        save(f"{d}/run_{i}.svg", w, h, defs, [root], outline=5, comment=f"{a['name']}: run, frame {i}")
    defs, root = beasts.quadruped(a, dict(beasts.STAND))
    save(f"{d}/stand.svg", w, h, defs, [root], outline=5, comment=f"{a['name']}: standing")

# ---- pick-ups
for i in range(4):
    defs, root = items.nut_frame(i)
    save(f"pickups/nut_{i}.svg", 64, 64, defs, [(G(root, t="translate(2 3) scale(0.94)"), 3)], comment=f"nut, idle frame {i}")
save("pickups/jewel.svg", 64, 64, [], [(items.diamond("jw", 32, 30, 1.0), 3)], comment="jewel")
save("pickups/magnet.svg", 80, 80, items.magnet_defs("mg"),
     [(items.magnet("mg", 36, 38, 1.05), 3.5), items.pole_arcs(46, 58, (14, 22), 0, 80)], comment="magnet pick-up")
save("pickups/super_power.svg", 96, 96, items.super_defs("sp"),
     [items.glow("sp", 48, 50, 48).colour(), (items.super_star("sp", 48, 54, 1.05), 3.5)], comment="super power pick-up")
# their idles ("Animation/jewel", "/magnet", "/super_power"), the still pictures above as frame 0:
# the jewel's glint, the magnet's bob with its pull arcs pulsing, the super power's bob and flickering flame
for i in range(1, 4):
    save(f"pickups/jewel_{i}.svg", 64, 64, [], [(items.diamond("jw", 32, 30, 1.0, glint=i), 3)], comment=f"jewel, glint frame {i}")
    bob = [0, -2, 0, 2][i]
    save(f"pickups/magnet_{i}.svg", 80, 80, items.magnet_defs("mg"),
         [(items.magnet("mg", 36, 38 + bob, 1.05), 3.5),
          items.pole_arcs(46, 58 + bob, [(14, 22), (15, 23), (14, 22), (13, 21)][i], 0, 80)],
         comment=f"magnet pick-up, idle frame {i}")
    save(f"pickups/super_power_{i}.svg", 96, 96, items.super_defs("sp"),
         [items.glow("sp", 48, 50 + bob, [48, 46, 44, 46][i]).colour(), (items.super_star("sp", 48, 54 + bob, 1.05, flicker=i), 3.5)],
         comment=f"super power pick-up, idle frame {i}")

# ---- effects
for i in range(3):
    defs, layers = items.dizzy_frame(i)
    save(f"effects/dizzy_{i}.svg", 160, 70, defs, layers, comment=f"dizzy stars, frame {i}")
defs, layers = items.aura()
save("effects/super_aura.svg", 220, 220, defs, layers, comment="super power aura")
defs, layers = items.magnet_field()
save("effects/magnet_field.svg", 240, 240, defs, layers, comment="magnet field")
defs, layers = items.sparkle()
save("effects/sparkle.svg", 48, 48, defs, layers, comment="sparkle particle")

# ---- HUD
for name, f in [("icon_nut", hud.icon_nut), ("icon_diamond", hud.icon_diamond),
                ("icon_best_distance", hud.icon_trophy), ("icon_distance", hud.icon_distance)]:
    defs, layers = f()
    save(f"hud/{name}.svg", 128, 128, defs, layers, outline=5)
defs, layers = hud.shop_diamond_pile()
save("shop/diamond_pile.svg", 128, 128, defs, layers, outline=5, comment="the shop's diamonds")
for kind in ["magnet", "super", "rhino", "slow"]:
    defs, layers, t = hud.indicator_icon(kind)
    save(f"hud/indicator_{kind}.svg", 96, 96, defs, [(G(layers[0][0], t=t), 4)])
    defs, layers = hud.indicator_back(kind)
    save(f"hud/indicator_back_{kind}.svg", 260, 110, defs, layers, outline=5)
for name, colour, glyph in [("pause", "orange", hud.g_pause()), ("resume", "green", hud.g_play()),
                            ("music_on", "blue", hud.g_note()), ("music_off", "grey", hud.g_note(True)),
                            ("restart", "orange", hud.g_restart()), ("home", "blue", hud.g_home()),
                            ("close", "red", hud.g_close()), ("store", "purple", hud.g_cart()),
                            ("rate", "yellow", hud.g_star())]:
    defs, layers = hud.round_button("bt", colour, glyph)
    save(f"hud/button_{name}.svg", 140, 140, defs, layers, outline=5)
rdefs, _, _ = hud.indicator_icon("rhino")
defs, layers = hud.button_with_picture("bt", "orange", [(G(hud.rhino_head("ir", 0, 0, 0.62), t="translate(68 70)"), 4)], rdefs)
save("hud/button_rhino.svg", 140, 140, defs, layers, outline=5)
sdefs, _, _ = hud.indicator_icon("slow")
defs, layers = hud.button_with_picture("bt", "blue", [(G(hud.snail("il", 0, 0, 1.2), t="translate(72 72)"), 4)], sdefs)
save("hud/button_slow.svg", 140, 140, defs, layers, outline=5)
defs, layers = hud.wide_button("bt", "green", hud.g_play())
save("hud/button_continue.svg", 400, 140, defs, layers, outline=5)
defs, layers = hud.wide_button("bt", "purple", hud.g_video())
save("hud/button_watch_video.svg", 400, 140, defs, layers, outline=5)
defs, layers = hud.counter_back()
save("hud/counter_back.svg", 340, 96, defs, layers)
for i in range(8):
    defs, layers = hud.spinner_frame(i)
    save(f"hud/spinner_{i}.svg", 128, 128, defs, layers, comment=f"loading spinner, frame {i}")

# ---- panels
for colour in ["green", "orange", "blue", "red", "purple"]:
    defs, layers = hud.wide_button("bt", colour)
    save(f"panels/button_{colour}.svg", 400, 140, defs, layers, outline=5)
defs, layers = hud.panel(1000, 700)
save("panels/panel_large.svg", 1000, 700, defs, layers, outline=6)
defs, layers = hud.panel(760, 520, 56, 36)
save("panels/panel_small.svg", 760, 520, defs, layers, outline=6)
defs, layers = hud.ribbon()
save("panels/ribbon.svg", 760, 150, defs, layers, outline=6)
defs, layers = hud.challenge_panel()
save("panels/challenge_panel.svg", 640, 160, defs, layers, outline=5)
defs, layers = hud.text_field()
save("panels/text_field.svg", 640, 110, defs, layers, outline=5)
defs, layers = hud.progress_frame()
save("panels/progress_frame.svg", 520, 48, defs, layers)
defs, layers = hud.progress_fill()
save("panels/progress_fill.svg", 520, 48, defs, layers)
defs, layers = hud.new_record_stamp()
save("panels/new_record.svg", 440, 280, defs, layers)
for n in (1, 2, 3):
    defs, layers = hud.medal(n)
    save(f"ranks/no{n}.svg", 128, 160, defs, layers, outline=5, comment=f"rank medal No{n}")

print(f"{len(written)} sprites written under {ROOT}")
