// Every text folopen shows.
#pragma once

namespace folopen {

inline constexpr char kNotFoundTitle[] = "Not found";  // box title; the text is the path

}  // namespace folopen
