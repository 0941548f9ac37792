#pragma once
// Named operations: each component lists the operations that buttons, scheduled calls, scene
// data and the scenario runner may call by name.

#include <span>
#include <string_view>

namespace dravoline {

class Component;

struct Operation {
  std::string_view name;
  void (*fn)(Component&);
};

namespace detail {
template <typename M>
struct member_class;
template <typename C>
struct member_class<void (C::*)()> {
  using type = C;
};
}  // namespace detail

// op<&MainMenu_handler::Next>("Next") makes a table entry for a member function without arguments.
template <auto Member>
constexpr Operation op(std::string_view name) {
  using C = typename detail::member_class<decltype(Member)>::type;
  return {name, [](Component& c) { (static_cast<C&>(c).*Member)(); }};
}

}  // namespace dravoline
