#include "scripts.hpp"

namespace support {

const std::vector<script> text_scripts = {};

}  // namespace support
