#pragma once
// The hazard kinds of the five worlds, each a Hazard with its own rules
// (hazard_members.cpp holds the table):
//
//   kind               starts on          start actions               motion              removed on            ads
//   ballMovement       "Ground" (solid)   sound; throw (-0.5, 10)     bounces             deathPointEndTile/dP  yes
//   bananaMovement     "nutInital2"       free body; throw (-3, -2)   thrown              deathPointEndTile/dP  yes
//   batMovement        "nutIntial"        sound                       left at 5           deathPointEndTile     yes
//   bearMovement       "nutIntial"        sound                       left at 6           deathPointEndTile     yes
//   bearMovement1      "nutIntial"        sound                       none                deathPointEndTile     yes
//   caveManMovement    "nutIntial"        sound                       left at 5           deathPointEndTile     yes
//   caveManMovement1   "objectInitial2"   sound; order 3; capsule on  right, schedule     deathPointEndTile     yes
//   deathMovement      never              -                           none                never by itself       yes
//   dolphinMovement    "nutInital2"       throw (-5, 0.25); no capsule thrown             deathPointEndTile/dP  no
//   eagleMOvement      "nutIntial"        sound                       left at theSpeed    deathPointEndTile     yes
//   fallingMovement    "Player"           -                           down at 3           40 s after 1st frame  no
//   fireMovement       "nutIntial"        sound                       up at 2             dPET; 10 s after start yes
//   fireMovement1      "nutInital2"       sound; throw (-5, 17.2)     thrown              deathPointEndTile/dP  yes
//   monkeyMovement     "nutIntial"        sound                       none                never by itself       no
//   raisingMovement    "Player"           -                           up at 3             40 s after 1st frame  no
//   rockMovement       "nutIntial"        sound only                  (left at 6, never)  deathPointEndTile     yes
//   seagullMovement    "nutIntial"        sound                       left at 6           deathPointEndTile     no
//
// (dP: "deathPoint", dPET: "deathPointEndTile"; a "throw" is an impulse on the
// hazard's rigid body, after which physics alone moves it.)
//
// The rock's start plays its sound and leaves startMoving false, so rocks keep
// their place on the tile although they have a gliding step.

#include <string>

#include "world/hazards/hazard.h"
#include "world/run_link.h"

namespace game {

#define RUNNER_HAZARD_KIND(Kind)                                              \
    class Kind final : public Hazard {                                        \
    public:                                                                   \
        Kind();                                                               \
        std::string typeName() const override { return #Kind; }               \
    }

RUNNER_HAZARD_KIND(ballMovement);
RUNNER_HAZARD_KIND(bananaMovement);
RUNNER_HAZARD_KIND(batMovement);
RUNNER_HAZARD_KIND(bearMovement);
RUNNER_HAZARD_KIND(bearMovement1);
RUNNER_HAZARD_KIND(caveManMovement);
RUNNER_HAZARD_KIND(deathMovement);
RUNNER_HAZARD_KIND(dolphinMovement);
RUNNER_HAZARD_KIND(fallingMovement);
RUNNER_HAZARD_KIND(fireMovement);
RUNNER_HAZARD_KIND(fireMovement1);
RUNNER_HAZARD_KIND(monkeyMovement);
RUNNER_HAZARD_KIND(raisingMovement);
RUNNER_HAZARD_KIND(rockMovement);
RUNNER_HAZARD_KIND(seagullMovement);

#undef RUNNER_HAZARD_KIND

// Glides left at its own speed, 5 unless the scene sets another.
class eagleMOvement final : public Hazard {
public:
    eagleMOvement();
    float theSpeed = 5.0f;
    std::string typeName() const override { return "eagleMOvement"; }

protected:
    float glideSpeed() const override { return theSpeed; }
};

// The cave man who runs beside the player: it waits on its tile until it
// reaches the zone "objectInitial2", then starts its sound, becomes deadly
// (sorting order 3), switches its capsule on and runs to the right at the
// schedule's speed, whatever the player's state.
class caveManMovement1 final : public Hazard {
public:
    caveManMovement1();
    static constexpr int deadlySortingOrder = 3;
    std::string typeName() const override { return "caveManMovement1"; }

protected:
    void startExtras() override;
    void move(float deltaTime) override;

private:
    RunLink run_{*this};
};

}  // namespace game
