// The dialogues of the arithmetic programs.
#include "support/dialogue.hpp"
