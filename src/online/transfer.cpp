/*
 * Overwrites account keys with the guest's values in two steps: the copies first, then the
 * minimums for three quantities. The order matters, since a copy made after the minimums would put
 * the guest's lower amounts back.
 */
#include "online/transfer.h"

#include "progress/challenge_codes.h"
#include "progress/namespaced_keys.h"

namespace game::online {
namespace {

using progress::Family;
using progress::Namespace;
using progress::Quantity;

void copy(platform::PrefsStore& store, Quantity quantity) {
    store.setInt(progress::keyOf(quantity, Namespace::account),
                 store.getInt(progress::keyOf(quantity, Namespace::guest)));
}

void copy(platform::PrefsStore& store, Family family, int n) {
    store.setInt(progress::keyOf(family, n, Namespace::account),
                 store.getInt(progress::keyOf(family, n, Namespace::guest)));
}

}  // namespace

void transferGuestProgress(platform::PrefsStore& store) {
    copy(store, Quantity::points);
    copy(store, Quantity::bestDistance);
    copy(store, Quantity::diamonds);

    // Families are numbered from 1, so the loops run up to and including familySize.
    for (int n = 1; n <= progress::familySize(Family::challengeCode); ++n) {
        const int guestCode = store.getInt(progress::keyOf(Family::challengeCode, n, Namespace::guest));
        // A guest code of 57 would be carried over as 57, while 0 or 1 makes the account start
        // from initialChallengeCode.
        const bool realCode = guestCode != 0 && guestCode != 1;
        store.setInt(progress::keyOf(Family::challengeCode, n, Namespace::account),
                     realCode ? guestCode : progress::initialChallengeCode);
    }

    for (int n = 1; n <= progress::familySize(Family::worldUnlocked); ++n) copy(store, Family::worldUnlocked, n);
    for (int n = 1; n <= progress::familySize(Family::characterUnlocked); ++n) {
        copy(store, Family::characterUnlocked, n);
    }
    copy(store, Quantity::extraMagnet);
    copy(store, Quantity::extraSuper);
    copy(store, Quantity::rhinoRides);
    copy(store, Quantity::slowDowns);

    // The copies above made both keys equal, so testing the guest key also tells what the account
    // holds. With a minimum of 3, a guest count of 1 gives the account 3 and a count of 5 stays 5;
    // likewise 12 diamonds become 20.
    if (store.getInt(progress::keyOf(Quantity::rhinoRides, Namespace::guest)) < transferMinimumRhinoRides) {
        store.setInt(progress::keyOf(Quantity::rhinoRides, Namespace::account), transferMinimumRhinoRides);
    }
    if (store.getInt(progress::keyOf(Quantity::slowDowns, Namespace::guest)) < transferMinimumSlowDowns) {
        store.setInt(progress::keyOf(Quantity::slowDowns, Namespace::account), transferMinimumSlowDowns);
    }
    if (store.getInt(progress::keyOf(Quantity::diamonds, Namespace::guest)) < transferMinimumDiamonds) {
        store.setInt(progress::keyOf(Quantity::diamonds, Namespace::account), transferMinimumDiamonds);
    }
}

}  // namespace game::online
