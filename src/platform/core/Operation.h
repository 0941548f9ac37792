#pragma once
// Named operations: each component lists the operations that buttons, scheduled calls, scene
// data and the scenario runner may call by name.

#include <span>
#include <string_view>
#include <type_traits>

namespace dravoline {

class Component;

struct Operation {
  std::string_view name;
  void (*fn)(Component&);
  // Which member function the entry calls (see op<>), so that code can name an operation by its
  // member and the table supplies the name; null for an entry that calls no single member.
  const void* member = nullptr;
};

namespace detail {
template <typename M>
struct member_class;
template <typename C>
struct member_class<void (C::*)()> {
  using type = C;
};

// One distinct object per member function: its address is the member's key in the tables.
// Not const, so that no constant merging can ever fold two of them together.
template <auto Member>
inline char member_key = 0;

// "Class::Method" for messages, from the compiler's own spelling of the template argument.
template <auto Member>
std::string_view member_name() {
  std::string_view s = __PRETTY_FUNCTION__;
  const auto at = s.find("Member = ");
  if (at == std::string_view::npos) return "member";
  s.remove_prefix(at + 9);
  s = s.substr(0, s.find_first_of(";]"));
  if (s.starts_with('&')) s.remove_prefix(1);
  if (s.starts_with("dravoline::")) s.remove_prefix(11);
  return s;
}
}  // namespace detail

// op<&MainMenu_handler::Next>("Next") makes a table entry for a member function without arguments.
template <auto Member>
constexpr Operation op(std::string_view name) {
  using C = typename detail::member_class<decltype(Member)>::type;
  static_assert(std::is_base_of_v<Component, C>, "an operation is a member of a component");
  return {name, [](Component& c) { (static_cast<C&>(c).*Member)(); }, &detail::member_key<Member>};
}

}  // namespace dravoline
