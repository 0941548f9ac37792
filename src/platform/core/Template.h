#pragma once
// A template (a car model, a chase box, a splash effect): a factory that builds a fresh copy of an
// object hierarchy each time it is instantiated.

#include <functional>
#include <string>

namespace dravoline {

class GameObject;

struct Template {
  std::string name;
  // Fills the new root object (already named after the template): children, components, fields.
  std::function<void(GameObject& root)> build;
};

}  // namespace dravoline
