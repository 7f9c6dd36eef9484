/*
 * Runs a small state machine over a shared, read-only controller: the index of the current state,
 * the time inside it, and one boolean per parameter, stored in the controller's parameter order.
 * Callers set booleans by name, advance() uses them to pick a transition and then moves the clock,
 * and the const queries turn index and clock into a frame or a scale. Index, clock and booleans
 * belong to the controller held now, so loading another one replaces them together.
 */
#include "platform/render/animation_player.h"

#include <cmath>

namespace platform::render {

// Controllers are compared by pointer, so a separately loaded object with equal content restarts
// play. Null empties the booleans and returns before enter(); the old state index stays but is not
// used while there is no controller.
void AnimationPlayer::setController(AnimationControllerRef controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    values_.clear();
    if (!controller_) return;
    for (const AnimationParameter& parameter : controller_->parameters) values_.push_back(parameter.defaultValue);
    enter(controller_->entryState);
}

bool AnimationPlayer::setBool(std::string_view parameter, bool value) {
    if (!controller_) return false;
    const std::optional<std::size_t> index = controller_->findParameter(parameter);
    if (!index) return false;
    values_[*index] = value;
    return true;
}

std::optional<bool> AnimationPlayer::getBool(std::string_view parameter) const {
    if (!controller_) return std::nullopt;
    const std::optional<std::size_t> index = controller_->findParameter(parameter);
    if (!index) return std::nullopt;
    return values_[*index];
}

void AnimationPlayer::setSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f; }

void AnimationPlayer::enter(std::size_t state) {
    state_ = state;
    time_ = 0.0f;
    passedEnd_ = false;
}

// Conditions hold parameter indexes, so values_ must match the controller's list. With no
// conditions a transition passes at once, unless atEnd also asks for a finished state.
bool AnimationPlayer::conditionsHold(const AnimationTransition& transition) const {
    for (const AnimationCondition& condition : transition.conditions) {
        if (values_[condition.parameter] != condition.value) return false;
    }
    return !transition.atEnd || stateFinished();
}

void AnimationPlayer::advance(float seconds) {
    if (!controller_) return;
    // Transitions are tested before the clock moves, so an atEnd one reacts to an end reached in
    // an earlier call. Without the break, later transitions would be tested against the state just
    // entered.
    for (const AnimationTransition& transition : controller_->transitions) {
        const bool fromHere = transition.from == state_;
        const bool fromAny = transition.from == AnimationTransition::anyState && transition.to != state_;
        if ((fromHere || fromAny) && conditionsHold(transition)) {
            enter(transition.to);
            break;
        }
    }
    if (!std::isfinite(seconds) || seconds <= 0.0f) return;
    const AnimationState& current = controller_->states[state_];
    time_ += seconds * speed_ * current.speed;
    const float duration = current.duration();
    // With a duration of 0.5, a time of 0.55 becomes 0.05 in a looping state and 0.5 in any other.
    // Zero durations must skip fmod, which would give NaN.
    if (time_ >= duration) {
        passedEnd_ = true;
        // Looping states wrap so the time stays small however long they play;
        // the others hold at their end.
        time_ = current.loop && duration > 0.0f ? std::fmod(time_, duration) : duration;
    }
}

const AnimationState* AnimationPlayer::state() const {
    return controller_ ? &controller_->states[state_] : nullptr;
}

std::string_view AnimationPlayer::stateName() const {
    const AnimationState* current = state();
    return current != nullptr ? std::string_view(current->name) : std::string_view();
}

bool AnimationPlayer::stateFinished() const {
    const AnimationState* current = state();
    if (current == nullptr) return false;
    // A state without length is finished as soon as it is entered, so an atEnd transition can
    // leave it on the next advance.
    return passedEnd_ || current->duration() <= 0.0f;
}

int AnimationPlayer::frameIndex() const {
    const AnimationState* current = state();
    return current != nullptr ? current->frameAt(time_) : -1;
}

SpriteRef AnimationPlayer::frame() const {
    const int index = frameIndex();
    if (index < 0) return nullptr;
    return controller_->states[state_].frames[static_cast<std::size_t>(index)];
}

std::optional<Vec2> AnimationPlayer::scale() const {
    const AnimationState* current = state();
    return current != nullptr ? current->scaleAt(time_) : std::nullopt;
}

}  // namespace platform::render
