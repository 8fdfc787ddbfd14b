#pragma once
// How scene data names the values of an enumeration. A header that declares an enumeration used
// in a field or an operation specialises EnumNames for it here, and needs nothing else of the
// registry:
//
//   template <>
//   struct EnumNames<BodyType> {
//       static constexpr std::array<std::string_view, 3> names{"Dynamic", "Kinematic", "Static"};
//   };
//
// `names` lists each value's name in the order of their numbers (0, 1, ...). Add
// `static constexpr bool namesScenes = true` when the values are names of scenes, so that data
// naming one outside the build is refused.
#include <array>
#include <string_view>
#include <type_traits>

namespace hr {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

template <class E>
concept SceneEnum = NamedEnum<E> && requires {
    requires EnumNames<E>::namesScenes;
};

}  // namespace hr
