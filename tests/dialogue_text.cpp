// The dialogues of the text programs.
#include "support/dialogue.hpp"
