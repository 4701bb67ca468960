// The dialogues of the arrays programs.
#include "support/dialogue.hpp"
