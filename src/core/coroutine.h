#pragma once

// The coroutine library under one name. libc++ 13 (the browser build's) ships it only as
// <experimental/coroutine>, which its clang 14 still drives for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sky::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace sky::coro
#else
#include <experimental/coroutine>
namespace sky::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace sky::coro
#endif
