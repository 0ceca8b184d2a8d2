// Filling values into localised texts: "{0}", "{1}", ... stand for the values in order.
#pragma once

#include <initializer_list>
#include <string>

namespace starhold {

// Every "{i}" of `text` replaced by the i-th value; other braces stay as they are.
std::string FillIn(std::string text, std::initializer_list<std::string> values);

}  // namespace starhold
