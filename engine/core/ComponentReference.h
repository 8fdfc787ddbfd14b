#pragma once
// The reference of every registered component type, written from the registry itself so that
// it cannot drift from the code: each type (with the type it derives from), each field's kind,
// default (from a default-constructed component), range or enumeration values and flags, each
// operation with its argument's kind and range, and the records used in fields. Markdown;
// `haulroad check --list` prints it and docs/components.md is that output.
#include <ostream>

namespace hr {

class Registry;

void WriteComponentReference(std::ostream& out, const Registry& registry);

}  // namespace hr
