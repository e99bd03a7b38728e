#pragma once

#include <cstring>
#include <type_traits>

namespace sky {

// std::bit_cast, which the browser build's standard library (libc++ 13) lacks.
template <class To, class From> To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

} // namespace sky
