// std::bit_cast for Emscripten's C++ library, which lacks it: the compiler's builtin, which is
// what the standard one is made of. Included ahead of the console library's sources in the web
// build only.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
