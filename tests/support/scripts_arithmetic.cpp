#include "scripts.hpp"

namespace support {

const std::vector<script> arithmetic_scripts = {};

}  // namespace support
