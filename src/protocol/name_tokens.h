#pragma once
// Names may come back from the server holding three tokens that stand for
// characters a name could not always carry. The main page and the hub show the
// characters; the leaderboard shows the tokens as they are.

#include <string>
#include <string_view>

namespace protocol {

// Replaces "k@L@lO@k" by ".", then "k_L_lO_k" by "$", then "k-L-lO-k" by "#".
std::string shownName(std::string_view storedName);

}  // namespace protocol
