#include "scripts.hpp"

namespace support {

const std::vector<script> arrays_scripts = {};

}  // namespace support
