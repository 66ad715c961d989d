// SPDX-License-Identifier: MIT
#pragma once

#include <tuple>
#include <type_traits>

namespace pcscreen::pc {

// Snapshots name the members they save as a tuple of references (std::tie); these give the
// values behind it, and the type that holds them.
template <typename... T>
std::tuple<std::remove_cvref_t<T>...> copy_of(const std::tuple<T&...>& members) {
  return members;
}

template <typename Members>
using Copy = decltype(copy_of(std::declval<Members>()));

}  // namespace pcscreen::pc
