#pragma once
// The player controller of a run, on the object "player" of every run scene
// ("mainJungle", "beach", "cave", "pharaoh", "ice").
//
// It keeps the run clock and the distance, runs the challenges, takes the
// contacts with pick-ups and hazards, drives the power-ups and the end of the
// run: results, continue, restart, pause. The other components of a run scene
// find it through the object name "player" (or the tag "Player") and read its
// public state.
//
// The work is split by concern, one source file each:
//   move_sc_setup.cpp      creation: the per-run keys, counters, the character
//   move_sc_loop.cpp       the frame, in its fixed order; clock, distance, record
//   move_sc_jump.cpp       Njump, the keyboard jump, the jump animation
//   move_sc_contacts.cpp   the contact table and both deaths
//   move_sc_power_ups.cpp  magnet, super power, rhino ride, slow-down
//   move_sc_results.cpp    the results panel, its count-ups and buttons
//   move_sc_continue.cpp   the continue offer and the continue itself
//   move_sc_leave.cpp      restarts, the way back, store buttons, the upload
//   move_sc_pause.cpp      pause and resume
//   move_sc_challenges.cpp the challenge panel's widgets
//
// References are handles the run scene fills; one left empty is skipped.

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progress/challenge_panel_view.h"
#include "progress/challenges.h"

namespace game {

class CameraShake;
class grounded;

class move_sc : public platform::Component, private progress::ChallengePanelView {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using Object = Ref<platform::GameObject>;
    using Sound = Ref<platform::audio::AudioSource>;
    using TextRef = Ref<platform::ui::Text>;
    using Sprite = platform::render::SpriteRef;

    // ---- References the run scene fills -------------------------------------

    // The player's look. Character c (0 to 3) runs with newSpriteplane1, 2, 3, 5,
    // stands with 1, 3, 2, 5, dies with 6 to 9 and has the icon 11, 33, 22, 55.
    Ref<platform::render::SpriteRenderer> spriteRenderer;
    Sprite newSpriteplane1, newSpriteplane2, newSpriteplane3, newSpriteplane5;
    Sprite newSpriteplane6, newSpriteplane7, newSpriteplane8, newSpriteplane9;
    Sprite newSpriteplane11, newSpriteplane22, newSpriteplane33, newSpriteplane55;
    Sprite newSpriteRhino;  // the player on the rhino on a boat, animal or ice
    Ref<platform::ui::Image> newplayerIcon;

    // The counters of the top panel.
    TextRef ScoreText, jewelScoreText, bestDistanceScoreText;
    TextRef theText;  // the run's distance in metres
    Object topPanel;

    // The challenge panel and the count-up of an awarded bonus.
    Object bonusImg;
    TextRef bonusText, neededDistance, neededDistanceM;
    Ref<platform::ui::Slider> yourSlider;
    TextRef theBounsText;

    // The new-record greeting during the run.
    Object newRecordTxt;
    Sound victorySound;

    // Jumping and pick-ups.
    Sound jumpSound;
    Sound playSound, jewelSound;
    Object theParticle;

    // Power-ups.
    Sound magnetSound, superSound, tikSound, rhinoSound, rhinoRun;
    Object playerMagnet;
    Ref<platform::physics::CircleCollider2D> extraMagnetrigid;
    Object superEffect, driverImg;
    Ref<CameraShake> cameraShake;
    Object magnetImage, rhinoImage, superImage, slowImage;
    TextRef magnetText, rhinoText, superText, slowText;
    Object magnetBack, rhinoBack, superback, slowback;
    Ref<platform::ui::Button> rhinoButton, slowButton;
    TextRef rhinoCounterText, slowDownText;

    // What going on after a death costs in diamonds, and what a watched video
    // gives; the screens show these same numbers.
    static constexpr int continuePrice = 5;

    // Death, results and continue.
    Sound loseSound, dizzySound;
    Object dizzyEffect;
    Sound countingScore;
    Sound highscoreImgObjstamp, buttonAppearSound, clickSound;
    Object gameOverPanel;
    TextRef gameOverScore, gameOverDistance, gameOverBestDistance;
    Object highscoreImgObj;
    Object continueButton, moreGamesButton, mainMenuButton, restartButton;
    Object continuePanel, buyText, sorryText, DiamondImageContinue, buyDiamondsButton, buyDiamondsButtonLoading;

    // Pause.
    Object pausePanel, pauseButton;

    // ---- Settings (the scene may change them) ------------------------------

    float extraSuperTime = 10.0f;  // seconds of super power; 20 with the extra super power
    float extraSlowTime = 15.0f;   // seconds of slow-down
    // The publisher's page of the app store that openStore opens; a setting of
    // the build with no fixed value (empty: the button does nothing).
    std::string publisherPageAddress;

    // ---- Run state (public: other components of the run read it) -----------

    Ref<platform::render::Animator> anim;
    // The player's transform (named as the game names it; the component's own
    // transform() is the same one).
    platform::Transform* transform = nullptr;
    int jumpCount = 0;
    bool isGrounded = false;
    // Jumps taken off the ground and second jumps in the air this run, for the
    // first run's hint; nothing in the run reads them.
    int jumpsTaken = 0;
    int doubleJumpsTaken = 0;
    float meterCounter = 0.0f;
    std::string seconds;
    int storedScore = 0;
    int jewelScore = 0;
    int bestDistanceScore = 0;
    bool alreadyDead2 = false;  // dead: the clock and the world stand still
    bool alreadyDead = false;   // cannot be hurt: dead, on the rhino, or just continued
    bool deathSign = false;     // alreadyDead2 as the frame began
    bool superPowerOn = false;
    bool slowPowerOn = false;
    bool startMagnetTimer = false;
    bool startSuperTimer = false;
    bool startSlowTimer = false;
    std::string magnetseconds, rhinoseconds, superseconds, slowseconds;
    int onBoat = 0;  // 1 on a boat, animal, land block or ice
    bool thereIsCollision = false;
    float startNumber2 = 0.0f;
    int endNo2 = 0;
    bool startCountingScore = false;
    float startNumber3 = 0.0f;
    int endNo3 = 0;
    bool startCountingDistance = false;
    bool highscorehappened = false;
    int diedFromDeath = 0;

    // The run clock shared by every controller, and the clock at each
    // power-up's start.
    inline static float timer = 0.0f;
    inline static float timerMagnetStart = 0.0f;
    inline static float timerRhinoStart = 0.0f;
    inline static float timerSuperStart = 0.0f;
    inline static float timerSLowStart = 0.0f;

    // The bonus count-up (startNumber, endNo, countSpeed, startCounting) is
    // kept by the challenge tracker.
    const progress::ChallengeCountUp& bonusCountUp() const;

    // ---- Operations bound to the controls of the run scene ---------------

    void Njump();
    void moveRhino();
    void slowDownTimer();
    void goToContinue();
    void buyContinue();
    void cancelButton();
    void restartScene();
    void restartBeachScene();
    void restartCaveScene();
    void restartPharaohScene();
    void restartIceScene();
    // The results' restart of world `world` (0..4), the operation that the
    // world table names for it; nullptr outside 0..4.
    using Operation = void (move_sc::*)();
    static Operation restartOperationOf(int world);
    void backToMain();
    void openStore();
    void OnClickRateUs();
    void writeTotheFile();
    void pasueScene();
    void resumeScene();
    void bonusNuts(int num);
    void MoveSlider(float num);

    // The results after a death (called by both deaths). Everything the run
    // stores happens at once; the panel waits for the death beat.
    void theResults();

    // The death beat: the impact, the shake and the dizzy pose stay in view
    // this long before the results panel comes up over them.
    static constexpr float deathBeatSeconds = 1.0f;
    bool deathBeatOn() const { return deathBeatOn_; }
    // Shows the results now (the back key during the beat asks for them).
    void endDeathBeat();

    // ---- Tasks -------------------------------------------------------------

    platform::Task Wait4(float delay);   // distance text opaque after `delay`
    platform::Task Wait5(float delay);   // distance text half see-through after `delay`
    platform::Task Wait11(float delay);
    platform::Task DeathBeat(float delay);
    platform::Task WaitButtonDiamonds(float delay);
    platform::Task WaitButtonmore(float delay);
    platform::Task WaitButtonMain(float delay);
    platform::Task WaitButtonrestart(float delay);
    platform::Task Wait(float delay);    // the end of the invulnerability after a continue
    platform::Task Wait2(float delay);   // blink: opaque
    platform::Task Wait3(float delay);   // blink: half see-through
    platform::Task sendTextToFile2();

    // ---- The interstitial counter's rule -----------------------------------

    // Whether a hazard's contact with the player counts towards the next
    // interstitial ad: exactly when the player could be hurt as the contact
    // began, that is when alreadyDead and superPowerOn were both false before
    // it. The hazard and the player each handle the same contact, in an order
    // the engine chooses; the player's handler may kill the player first. So
    // the controller notes its state as it was before each contact it handles
    // in this frame, and the hazard asks here with its own object:
    //
    //   if (player->contactCountsForAds(gameObject())) { ...advance "AdCounter"... }
    //
    // Asked before the controller has handled the contact, the answer is the
    // state now; asked after, the state it noted before handling it.
    bool contactCountsForAds(const platform::GameObject& hazard) const;

    // ---- Engine callbacks --------------------------------------------------

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "move_sc"; }

private:
    // ChallengePanelView: the challenge tracker's calls, on the panel's widgets.
    void showPanel(bool shown) override;
    void setRewardText(std::string_view text) override;
    void setNeededDistance(std::string_view text) override;
    void clearNeededDistanceM() override;
    void setBar(float fraction) override;
    void setCountUpText(std::string_view text) override;
    void playCountingSound() override;
    void stopCountingSound() override;
    void removeWinningTextController() override;
    void startWait11(float delay) override;
    void showPoints(int total) override;

    // Set-up.
    void setUp();
    platform::PrefsStore& store();

    // The frame, step by step.
    void rhinoRideUpkeep();
    void resultsCountUp();
    void pushBack();
    void continueOfferUpkeep();
    void countdowns();
    void magnetFollowsPlayer();
    void clockAndDistance();
    void bonusCountUpFrame();
    void challengeDisplay();
    void storeDistanceAndGreetRecord();
    void keyboardJump();
    void endOfJumpAnimation();

    // Contacts.
    void dieByHazard(const platform::Contact& hazard);
    void fallToDeath();
    void stopRunSounds();
    void endMagnetAndSuperDisplays();
    void pickUpMagnet(const platform::Contact& pickUp);
    void pickUpSuperPower(const platform::Contact& pickUp);
    void endRhinoRide();

    // Leaving the run.
    void restartWorld(std::string_view scene);
    void keepBestDistance();
    void uploadIfAccount();

    // The character: index 0 to 3 from "selectedCharacter", or none.
    std::optional<int> character() const;
    Sprite runSpriteOf(int c) const;
    Sprite standingSpriteOf(int c) const;
    Sprite deathSpriteOf(int c) const;
    Sprite iconOf(int c) const;
    void setSprite(const Sprite& sprite);
    // Loads the character's controller and shows its run sprite (no character: nothing).
    void dressPlayer();
    // Removes the controller and shows the standing sprite.
    void showStandingSprite();
    void setPlayerColor(platform::Color color);

    Ref<platform::physics::Rigidbody2D> body() const;
    grounded* groundSensor() const;
    platform::GameObject* driver();
    Ref<platform::render::Animator> winningTextAnimator();

    platform::PrefsStore* store_ = nullptr;
    std::unique_ptr<platform::PrefsStore> storeOfLastResort_;
    std::optional<progress::ChallengeTracker> challenges_;
    Ref<platform::physics::Rigidbody2D> body_;
    Ref<platform::physics::CapsuleCollider2D> capsule_;
    Ref<platform::physics::BoxCollider2D> groundCheckBox_;
    Ref<grounded> groundSensor_;
    Object driver_;
    Ref<platform::render::Animator> winningText_;
    std::vector<platform::TaskHandle> resultButtonTasks_;
    bool deathBeatOn_ = false;
    platform::TaskHandle deathBeatTask_{};

    // The state the controller had before each contact it handled this frame.
    struct ContactMemory {
        const platform::GameObject* other = nullptr;
        bool alreadyDead = false;
        bool superPowerOn = false;
    };
    std::vector<ContactMemory> contactsThisFrame_;
    std::uint64_t contactFrame_ = 0;
};

}  // namespace game
